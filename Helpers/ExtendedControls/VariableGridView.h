#pragma once
#include <QSize>
#include <QVariant>

namespace Helpers::ExtendedControls::VariableGridView {
// The column and row spans an item states through its properties "ColSpan" and "RowSpan"
// (looked up by name: a QObject's properties or a map's keys). Unless both are there and are
// whole numbers of at least 1, the item spans one column and one row.
QSize SpansOf(const QVariant& item);
} // namespace Helpers::ExtendedControls::VariableGridView
