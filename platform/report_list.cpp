#include "platform/report_list.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/dialog_units.h"

ReportList::ReportList(QWidget* parent) : QTableView(parent)
{
    // The bar counts rows, all of one height: a row's place is plain arithmetic.
    setVerticalScrollMode(ScrollPerItem);
}

void ReportList::setColumnSystemWidth(int column, int systemPixels)
{
    setColumnWidth(column, DialogUnits(font()).fromSystemPixelsX(systemPixels));
}

void ReportList::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Up or down only. The table's own scrolling also brings the index's cell into view
    // sideways, and the view runs it for every click (a moment after it, once no
    // double-click came): a click on a cell wider than the list pushed the first columns
    // out of sight.
    if (!index.isValid() || index.model() != model())
        return;
    const int row = index.row();
    const int top = rowViewportPosition(row);
    const int height = std::max(1, rowHeight(row));
    if (hint == EnsureVisible) {
        if (top < 0)
            hint = PositionAtTop;
        else if (top + height > viewport()->height())
            hint = PositionAtBottom;
        else
            return;
    }
    const int rowsInView = std::max(1, viewport()->height() / height);
    int first = row;
    if (hint == PositionAtBottom)
        first = row - rowsInView + 1;
    else if (hint == PositionAtCenter)
        first = row - rowsInView / 2;
    verticalScrollBar()->setValue(first);
}
