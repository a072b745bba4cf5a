/*
 * Shows the graph view's current display as a virtual table in a modeless window. The `datalist`
 * functions turn display state into column layouts and cell texts. `DataListModel` holds only the
 * column array and the row count, and asks a source callback for each cell as it is drawn.
 * `CDataListDlg` routes that callback through `liveView`, so a view that was destroyed, or that
 * has dropped this dialog, yields empty cells. The view sets `m_bListDirty`; the next update
 * request or show runs `OnPaint`, which rebuilds columns and rows, clears the flag and, during a
 * real-time run, scrolls to the newest row.
 */
#include "display/data_list_dialog.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <optional>

#include "display/frame_state.h"
#include "display/cdtview.h"
#include "display/mode_rules.h"
#include "display/plot_scale.h"
#include "display/point_time.h"
#include "document/cdtdoc.h"
#include "platform/dialog_units.h"
#include "platform/printf_number.h"
#include "platform/truncation.h"

namespace datalist {

namespace {

// Shown only until the first `OnPaint` replaces it with the band's mode text.
const QString kInitialCaption = QStringLiteral("AC Voltage/Current Data List");

// The value text of a channel: one decimal, a blank and the unit; a value that reads
// back as 0 is "LO" except for waveform samples, which may well cross zero.
QString valueText(std::optional<float> value, const QString& unit, const FrameState& frame)
{
    if (!value)
        return {};
    // The zero test looks at the one-decimal text, not at the float, so what decides "LO" is how
    // the value prints.
    const QString number = cnum::fixed(*value, 1);
    if (cnum::readsAsZero(number) && !modes::singleWaveform(frame))
        return QStringLiteral("LO");
    return number + QLatin1Char(' ') + unit;
}

// The sample of channel `ch` (0 or 1) that row `row` shows in the current mode: the
// series the curves draw; a transient row counts from the first point of the record.
std::optional<float> channelValue(const ViewState& view, const FrameState& frame, const CDTDoc& doc,
                                  int row, int ch)
{
    // `has(p)` is checked before the cast to `size_t`, so a point outside the series becomes
    // `nullopt` and then an empty cell, never a bad index.
    const ChannelSeries series = channelSeries(doc, frame, ch);
    const long long p = modes::listRowPoint(view, frame, row);
    return series.has(p) ? std::optional<float>(series.at(static_cast<std::size_t>(p)))
                         : std::nullopt;
}

} // namespace

std::array<Column, 4> columnsFor(const FrameState& frame)
{
    // The model always reports four columns, so here the fourth is hidden by its zero width rather
    // than removed.
    if (modes::modeFlag(frame, modes::Mode::RtPowerS))
        return {{{QStringLiteral("No."), 50},
                 {QStringLiteral("Time"), 180},
                 {QStringLiteral("S(VA)"), 130},
                 {QString(), 0}}};
    return {{{QStringLiteral("No."), 50},
             {QStringLiteral("Time"), 180},
             {QStringLiteral("CH1"), 130},
             {QStringLiteral("CH2"), 130}}};
}

QString cellText(const ViewState& view, const FrameState& frame, const CDTDoc& doc, int row,
                 int subitem)
{
    switch (subitem) {
    case 0:
        // Numbering is 1-based: row 0 shows "1".
        return QString::number(row + 1);
    case 1:
        // A transient row carries the start of the record shown, whichever it is.
        return pointIndexToTimeText(view, frame, doc,
                                    clampToInt(modes::listRowPoint(view, frame, row)));
    case 2:
        // Only the exact value 1 shows the channel; any other value leaves the cell empty.
        if (view.m_bShowCh1 != 1)
            return {};
        return valueText(channelValue(view, frame, doc, row, 0), view.m_strUnit1, frame);
    case 3:
        // Channel 2 is also blank in any power mode, whatever its show flag says.
        if (view.m_bShowCh2 != 1 || modes::powerMode(frame))
            return {};
        return valueText(channelValue(view, frame, doc, row, 1), view.m_strUnit2, frame);
    default:
        return {};
    }
}

QString windowTitle(const ViewState& view)
{
    return view.m_recInfo.m_strMode + QStringLiteral(" Data List");
}

bool followsNewestRow(const FrameState& frame)
{
    // True only outside stored modes while the run is not stopped.
    return !modes::storedMode(frame) && frame.m_bStopped == 0;
}

} // namespace datalist

// ---------------------------------------------------------------------------------

DataListModel::DataListModel(Source source, QObject* parent)
    : QAbstractTableModel(parent)
    , m_source(std::move(source))
    , m_columns(datalist::columnsFor(FrameState()))
{
}

void DataListModel::rebuild(const std::array<datalist::Column, 4>& columns, int rows)
{
    // The reset drops the selection and the scroll position, which is why it runs only when the
    // view marked the list dirty. A negative row count becomes 0.
    beginResetModel();
    m_columns = columns;
    m_rows = std::max(rows, 0);
    endResetModel();
}

int DataListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DataListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DataListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return m_source ? m_source(index.row(), index.column()) : QString();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant DataListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The bounds come from `columnCount`, so a section index of 4 or more, or a negative one,
    // yields no header.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[static_cast<std::size_t>(section)].heading;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// ---------------------------------------------------------------------------------

CDataListCtrl::CDataListCtrl(QWidget* parent) : ReportList(parent)
{
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    // A fixed row height lets the table size a long list without measuring each row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A minimum of 0 is needed for the S(VA) layout's zero-wide fourth column.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(false);
}

// ---------------------------------------------------------------------------------

CDataListDlg::CDataListDlg(CDTView* view, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_wndList(this)
    , m_view(view)
{
    setModal(false);
    setWindowTitle(datalist::kInitialCaption);
    const QFont font(QStringLiteral("Arial"), 10);
    setFont(font);
    // The source rereads the view and its frame on every cell. A view without a frame is read
    // through a default `FrameState`.
    m_model = new DataListModel(
        [this](int row, int subitem) {
            CDTView* v = liveView();
            if (!v || !v->GetDocument())
                return QString();
            static const FrameState noFrame;
            return datalist::cellText(*v, v->GetFrame() ? *v->GetFrame() : noFrame,
                                      *v->GetDocument(), row, subitem);
        },
        this);
    m_wndList.setObjectName(QStringLiteral("DataList%1").arg(IDC_DATA_LIST));
    m_wndList.setFont(font);
    // `m_wndList` was built before the dialog's font was set, so its row height is measured again
    // in Arial 10.
    m_wndList.verticalHeader()->setDefaultSectionSize(m_wndList.fontMetrics().height() + 4);
    m_wndList.setModel(m_model);
    m_wndList.installEventFilter(this);
    const DialogUnits units(font);
    // 387 x 242 dialog units, converted in this dialog's font.
    resize(units.toPixels(QSize(387, 242)));
    m_wndList.setGeometry(0, 0, width(), height());
}

CDataListDlg::~CDataListDlg()
{
    // The pointer is cleared only while the view still refers to this dialog, so a newer data list
    // stays attached.
    if (m_view && m_view->m_dlgDataList == this)
        m_view->m_dlgDataList = nullptr;
}

CDTView* CDataListDlg::liveView() const
{
    CDTView* v = m_view.data();
    // Null once the view is gone (`QPointer`) or no longer names this dialog, e.g. after
    // `EndDataList`. Painting and cell requests then do nothing.
    return v && v->m_dlgDataList == this ? v : nullptr;
}

void CDataListDlg::OnPaint()
{
    CDTView* view = liveView();
    if (!view)
        return;
    static const FrameState noFrame;
    const FrameState& frame = view->GetFrame() ? *view->GetFrame() : noFrame;
    setWindowTitle(datalist::windowTitle(*view));
    // Widths are set after `rebuild`, since the reset replaces the columns they apply to. Clearing
    // the flag afterwards keeps later paints from resetting the scroll position.
    if (view->m_bListDirty) {
        const std::array<datalist::Column, 4> columns = datalist::columnsFor(frame);
        m_model->rebuild(columns, modes::listRowCount(*view, frame));
        for (int c = 0; c < static_cast<int>(columns.size()); ++c)
            m_wndList.setColumnSystemWidth(c, columns[static_cast<std::size_t>(c)].width);
        view->m_bListDirty = 0;
    }
    const int rows = m_model->rowCount();
    if (datalist::followsNewestRow(frame) && view->m_nRtCount > 0 && rows > 0) {
        // The target is clamped to the list: with 120 real-time points and 100 rows it is row 99;
        // with 30 points it is row 29.
        const int newest = std::min(view->m_nRtCount, rows) - 1;
        m_wndList.scrollTo(m_model->index(newest, 0), QAbstractItemView::EnsureVisible);
    }
}

void CDataListDlg::EndDataList()
{
    // The result code is the template id. The view link is cut afterwards, so `liveView` returns
    // null from here on.
    done(IDD_DATA_LIST);
    if (CDTView* view = liveView()) {
        view->m_dlgDataList = nullptr;
        view->m_bDataListOpen = 0;
    }
    // It may be ended from one of its own handlers: the window goes once that returns.
    deleteLater();
}

int CDataListDlg::listColumnCount() const
{
    return m_model->columnCount();
}

int CDataListDlg::columnAtPosition(int visual) const
{
    return m_wndList.horizontalHeader()->logicalIndex(visual);
}

QString CDataListDlg::headingText(int column) const
{
    // Headings are cut to 99 characters.
    return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().left(99);
}

int CDataListDlg::listRowCount() const
{
    return m_model->rowCount();
}

QString CDataListDlg::itemText(int row, int subitem) const
{
    // Only the row is checked; an out-of-range subitem gives an invalid index, which `data`
    // answers with an empty variant.
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return m_model->data(m_model->index(row, subitem), Qt::DisplayRole).toString();
}

bool CDataListDlg::event(QEvent* event)
{
    // Every repaint of the window (the list's included) starts with an update request
    // to the window: the list is brought up to date just before it draws.
    if (event->type() == QEvent::UpdateRequest)
        OnPaint();
    return QDialog::event(event);
}

bool CDataListDlg::isEndKey(const QEvent* event) const
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool CDataListDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Esc and Enter end the window before the list sees them.
    if (watched == &m_wndList && isEndKey(event)) {
        EndDataList();
        // Consuming the key keeps the table from acting on it after the window is scheduled for
        // deletion.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDataListDlg::keyPressEvent(QKeyEvent* event)
{
    if (isEndKey(event)) {
        EndDataList();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDataListDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // `ShowDataList` set the dirty flag, so this first pass builds the columns and rows right
    // away.
    OnPaint();
}

void CDataListDlg::closeEvent(QCloseEvent* event)
{
    // The close is accepted, and `EndDataList` defers the deletion.
    event->accept();
    EndDataList();
}

void CDataListDlg::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // The graph under the window shows again where it was.
    if (CDTView* view = liveView())
        view->InvalidatePlot();
}

void CDataListDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_wndList.setGeometry(0, 0, width(), height());
}

// ---------------------------------------------------------------------------------
// The view's side of the data list.

void CDTView::ShowDataList()
{
    // One data list per view: a second call while one is open does nothing.
    if (m_dlgDataList)
        return;
    // Dirty, so the dialog's first `OnPaint` builds columns and rows from the current mode.
    m_bListDirty = 1;
    m_bDataListOpen = 1;
    auto* dialog = new CDataListDlg(this, window());
    m_dlgDataList = dialog;
    PlacePanel(dialog, BelowBandArea());
    dialog->show();
}

void CDTView::CloseDataList()
{
    // `qobject_cast` gives null when there is no list or the panel is not a `CDataListDlg`, and
    // nothing happens.
    if (auto* dialog = qobject_cast<CDataListDlg*>(m_dlgDataList))
        dialog->EndDataList();
}

void CDTView::InvalidateDataList()
{
    // `update` posts the update request that `event` turns into `OnPaint`.
    if (m_dlgDataList)
        m_dlgDataList->update();
}
