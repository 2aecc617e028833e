#include "GridSpans.h"

#include "Helpers/ExtendedControls/VariableGridView.h"

QSize GridSpans::spansOf(const QVariant& item) const
{
    return Helpers::ExtendedControls::VariableGridView::SpansOf(item);
}
