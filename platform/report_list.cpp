#include "platform/report_list.h"

#include <QScrollBar>

#include "platform/dialog_units.h"

ReportList::ReportList(QWidget* parent) : QTableView(parent) {}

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
    const int columnsInView = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(columnsInView);
}
