#pragma once
// A list of rows under a column header, as the lists of the program's windows are.
// Column widths are given in pixels of the system font and scaled to the list's own
// font through the dialog-unit mapper, so that the longest text a column was sized for
// still shows whole in a larger font. Rows come into view by scrolling up or down only:
// which columns are in view is the user's choice, so neither a click on a cell wider
// than the list nor a row brought into view pushes the first columns out of sight.
#include <QTableView>

class ReportList : public QTableView {
    Q_OBJECT
public:
    explicit ReportList(QWidget* parent = nullptr);

    // Width of `column`, given in pixels of the system font.
    void setColumnSystemWidth(int column, int systemPixels);

    // Brings the index's row into view; the columns in view stay as they are.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
};
