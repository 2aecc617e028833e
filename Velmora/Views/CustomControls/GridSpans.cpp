/*
 * Reads an item's spans from the size that VariableGridView::SpansOf returns, width for columns
 * and height for rows.
 */
#include "GridSpans.h"

#include "Helpers/ExtendedControls/VariableGridView.h"

int GridSpans::columnSpan(const QVariant& item) const
{
    return Helpers::ExtendedControls::VariableGridView::SpansOf(item).width();
}

int GridSpans::rowSpan(const QVariant& item) const
{
    return Helpers::ExtendedControls::VariableGridView::SpansOf(item).height();
}
