// DataGrid: the table view over a dataset with the grid rules the screens share.
#include "datagrid.h"

#include "application.h"
#include "griddelegate.h"
#include "gridfiltermodel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Above this many rows, rows keep one height instead of growing with their text.
constexpr int GrowingRowsLimit = 2000;
// Rows looked at to size a column to its contents.
constexpr int SizingSample = 50;
}   // namespace

// Shows a dataset through a QTableView that sits on a GridFilterModel proxy over a
// DatasetTableModel, and keeps the view's current cell and the dataset's current row in step in
// both directions. Dataset signals drive showCurrentRow, and the view's currentChanged goes
// through viewCurrentChanged to setCurrentRow; the syncing flag stops each direction from echoing
// the other. The optional filter and footer bars hold one widget per model column, and layoutBars
// places each widget under its header section whenever header geometry, scrolling or bar size
// changes. eventFilter intercepts key presses on the view for appending, cell moves, Shift+Delete
// and Escape. Focus leaving for another control of the same window ends in saveOnExit, and every
// signal meant for the screen is emitted inside runGuarded.
class DataGrid::Private : public QObject
{
public:
    // Private is a QObject child of the grid, so it is deleted with it; q is the back pointer
    // through which every helper reaches the view and model.
    explicit Private(DataGrid *grid) : QObject(grid), q(grid) {}

    DataGrid *q;
    // The view shows proxy rows, so any row taken from the view must go through mapToSource before
    // it is used with the dataset, and the reverse through mapFromSource.
    GridFilterModel *proxy = nullptr;
    GridDelegate *delegate = nullptr;
    QWidget *filterBar = nullptr;
    // One edit per model column, in column order, created only when the filter row is first shown.
    QVector<QLineEdit *> filterEdits;
    // The filter texts are kept even without a filter row, so setColumnFilter works before the row
    // exists; applyFilter hands exactly this list to the proxy.
    QStringList filterTexts;
    QWidget *footerBar = nullptr;
    QVector<QLabel *> footerLabels;
    // Called once per footer label by refreshFooter; an empty function hides the footer.
    std::function<QString(int)> footerText;
    QLabel *empty = nullptr;
    // Single-shot and restarted on every keystroke, so the filter is applied once, 100 ms after
    // typing stops.
    QTimer filterTimer;
    bool appendAllowed = false;
    bool rowsGrow = false;
    // Remembers that the previous state was Insert, so the stateChanged handler can spot the move
    // from Insert to Browse.
    bool wasInserting = false;
    // Set for the whole of showCurrentRow, so the currentChanged it causes is not sent back to the
    // dataset.
    bool syncing = false;
    // Guards saveOnExit against running again while its own post is in progress.
    bool saving = false;
    // autoSize sizes the columns only once in the grid's life, the first time rows exist.
    bool sized = false;
    SaveOnExit saveMode = SaveOnExit::Never;
    // Widths taken before a model reset and after autoSize; applyColumns prefers them to the
    // widths in the descriptors.
    QVector<int> savedWidths;
    // Last resize mode given to the vertical header, -1 before the first, so the mode is set only
    // when it changes.
    int rowMode = -1;

    QTableView *view() const { return q->m_view; }
    DatasetTableModel *model() const { return q->m_model; }
    Dataset *ds() const { return q->m_model->dataset(); }

    // The grid itself or any widget inside it, such as filter edits, cell editors or footer
    // labels; null is never inside.
    bool inGrid(const QWidget *w) const { return w && (w == q || q->isAncestorOf(w)); }

    void layoutBars()
    {
        QHeaderView *h = view()->horizontalHeader();
        // The bars are children of the grid, not of the viewport, so the frame width and any
        // visible vertical header are added to the section positions.
        const int offset = view()->frameWidth() + (view()->verticalHeader()->isVisible() ? view()->verticalHeader()->width() : 0);
        auto place = [&](QWidget *w, int c) {
            const int width = h->sectionSize(c);
            // A hidden or zero-width column hides its widget instead of giving it an empty
            // geometry.
            if (h->isSectionHidden(c) || width <= 0) {
                w->hide();
                return;
            }
            // Example: with a frame width of 1, no vertical header and a section scrolled to
            // viewport position -30, the widget goes to x = -29, so it scrolls along with its
            // column.
            w->setGeometry(offset + h->sectionViewportPosition(c), 0, width, w->parentWidget()->height());
            w->show();
        };
        if (filterBar) {
            for (int c = 0; c < filterEdits.size(); ++c) { place(filterEdits.at(c), c); }
        }
        if (footerBar) {
            for (int c = 0; c < footerLabels.size(); ++c) { place(footerLabels.at(c), c); }
        }
    }

    void updateEmpty()
    {
        // The proxy's row count is what decides, so a filter that matches nothing also shows the
        // text.
        const bool show = !empty->text().isEmpty() && proxy->rowCount() == 0;
        // The label spans the viewport's width and is at least two default row heights high, with
        // 30 px as the floor; with 24 px rows it is 48 px high.
        empty->setGeometry(0, 0, view()->viewport()->width(), qMax(view()->verticalHeader()->defaultSectionSize() * 2, 30));
        empty->setVisible(show);
        // The text drawn over an empty list is told to assistive tools too.
        const QString said = show ? empty->text() : QString();
        // The description is set only when it differs from the current one.
        if (view()->accessibleDescription() != said) { view()->setAccessibleDescription(said); }
    }

    void applyRowHeights(int comingRows = 0)
    {
        QHeaderView *vh = view()->verticalHeader();
        // Example: with 1990 rows and 20 about to arrive, 2010 exceeds the limit and the header
        // switches to Fixed before the rows are inserted.
        const bool grow = rowsGrow && model()->rowCount() + comingRows <= GrowingRowsLimit;
        const QHeaderView::ResizeMode mode = grow ? QHeaderView::ResizeToContents : QHeaderView::Fixed;
        if (rowMode != mode) {
            rowMode = mode;
            vh->setSectionResizeMode(mode);
        }
    }

    void applyColumns()
    {
        const QList<ColumnDesc> &cols = model()->columns();
        for (int c = 0; c < cols.size(); ++c) {
            // The descriptor's hidden flag is applied on every call; for width, a saved width
            // wins, then a positive descriptor width, and otherwise the width is left to autoSize.
            view()->setColumnHidden(c, cols.at(c).hidden);
            if (c < savedWidths.size() && savedWidths.at(c) > 0) {
                view()->setColumnWidth(c, savedWidths.at(c));
            } else if (cols.at(c).width > 0) {
                view()->setColumnWidth(c, cols.at(c).width);
            }
        }
    }

    void saveWidths()
    {
        savedWidths.clear();
        // Records every model column, hidden ones included, in logical order.
        for (int c = 0; c < model()->columnCount(); ++c) { savedWidths << view()->columnWidth(c); }
    }

    // Sizes the automatic columns once, from the captions and the first rows.
    void autoSize()
    {
        // Nothing is done while the model is empty, so sizing waits for the first rows, whether
        // they come at construction, on a reset or on an insert.
        if (sized || model()->rowCount() == 0) { return; }
        sized = true;
        const QFontMetrics fm(view()->font());
        const QList<ColumnDesc> &cols = model()->columns();
        const int rows = qMin(model()->rowCount(), SizingSample);
        for (int c = 0; c < cols.size(); ++c) {
            // Columns with a fixed width and hidden columns keep their width.
            if (cols.at(c).width > 0 || cols.at(c).hidden) { continue; }
            int w = view()->horizontalHeader()->sectionSizeHint(c);
            // Example: a header hint of 60 and a longest sampled text of 120 px give 136; the
            // result is capped at 400.
            for (int r = 0; r < rows; ++r) { w = qMax(w, fm.horizontalAdvance(model()->displayString(r, c)) + 16); }
            view()->setColumnWidth(c, qMin(w, 400));
        }
        // Saved so that the next reset puts these widths back.
        saveWidths();
    }

    QList<int> tabColumns() const
    {
        QList<int> out;
        QHeaderView *h = view()->horizontalHeader();
        const QList<ColumnDesc> &cols = model()->columns();
        // Walks the sections in visual order, so moved columns are visited in the order they are
        // shown.
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (c < 0 || c >= cols.size() || h->isSectionHidden(c) || !cols.at(c).focusable) { continue; }
            // In an editable model only editable cells are stops; otherwise every visible
            // focusable column is one.
            if (model()->isEditable() && !model()->isCellEditable(c)) { continue; }
            out << c;
        }
        return out;
    }

    void restoreCurrent()
    {
        q->showCurrentRow();
        // Applied now and again from the event loop once the current handlers have returned, so a
        // later move by the view itself is put back as well.
        QTimer::singleShot(0, q, [g = q] { g->showCurrentRow(); });
    }

    void viewCurrentChanged(const QModelIndex &cur)
    {
        // While rows come or go the view moves by itself; the dataset says
        // where it is once the change is over.
        if (syncing || !cur.isValid() || model()->isChanging() || ds()->isChangingRows()) { return; }
        const int src = proxy->mapToSource(cur).row();
        // No request is made when the view already shows the dataset's row.
        if (src < 0 || src == ds()->currentRow()) { return; }
        bool moved = false;
        runGuarded([&] { moved = ds()->setCurrentRow(src); });
        // A refusal (false), an error caught by runGuarded, or the dataset settling on another row
        // all send the view back to the dataset's current row.
        if (!moved || ds()->currentRow() != src) { restoreCurrent(); }
    }

    // Down on the last row appends a row (never between rows).
    bool downOnLastRow()
    {
        // Appending needs the append flag, an editable model, and a writable, open dataset.
        if (!appendAllowed || !model()->isEditable() || ds()->isReadOnly() || !ds()->isOpen()) { return false; }
        const int rows = proxy->rowCount();
        const QModelIndex cur = view()->currentIndex();
        // The current cell must be on the last proxy row; an empty list appends whatever the
        // current index is.
        if (rows > 0 && (!cur.isValid() || cur.row() != rows - 1)) { return false; }
        // While more rows can be fetched, the last shown row is not the dataset's last, so the
        // view handles the key as a normal move.
        if (model()->canFetchMore({})) { return false; }
        // Already on a new row that is still unmodified: the key is swallowed, so no second blank
        // row is added.
        if (ds()->state() == Dataset::Insert && !ds()->isModified()) { return true; }
        // An editor value the row refused keeps the user on that row; the key is still consumed.
        if (!delegate->commitAndClose()) { return true; }
        // The key counts as handled even if append fails inside runGuarded.
        runGuarded([this] { ds()->append(); });
        return true;
    }
};

DataGrid::DataGrid(Dataset *ds, QList<ColumnDesc> columns, QWidget *parent) : QWidget(parent)
{
    d = new Private(this);
    // Messages name a field by its column's caption.
    for (const ColumnDesc &c : std::as_const(columns)) {
        // A caption becomes the label only when the dataset still labels the field by its own
        // name, so labels set elsewhere are kept.
        if (!c.caption.isEmpty() && !c.field.isEmpty() && ds->displayLabel(c.field) == c.field) {
            ds->setDisplayLabel(c.field, c.caption);
        }
    }
    // The columns are moved into the model only after the label loop above has used them.
    m_model = new DatasetTableModel(ds, std::move(columns), this);
    d->proxy = new GridFilterModel(m_model, this);
    m_view = new QTableView(this);
    m_view->setModel(d->proxy);
    d->delegate = new GridDelegate(m_model, this);
    m_view->setItemDelegate(d->delegate);
    // Tab from an editor may leave the grid past the last cell; any other move stays on the last
    // cell.
    d->delegate->moveNext = [this](bool forward, bool tab) {
        if (tab) {
            moveToNextCell(forward);
        } else {
            nextCell(forward, true);
        }
    };
    d->delegate->enterPressed = [this] { runGuarded([this] { emit enterPressed(); }); };
    d->delegate->buttonClicked = [this](int column) { runGuarded([this, column] { emit buttonClicked(column); }); };

    m_view->verticalHeader()->hide();
    // Row heights follow the font: text height plus 8 by default, and never less than text height
    // plus 4.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->verticalHeader()->setMinimumSectionSize(m_view->fontMetrics().height() + 4);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing starts only after setEditable(true) sets edit triggers.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view's own Tab handling is off; eventFilter moves between cells instead.
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->setAlternatingRowColors(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);

    // As a child of the viewport the label draws over the cell area; it lets mouse events through
    // so a double click reaches the viewport filter.
    d->empty = new QLabel(m_view->viewport());
    d->empty->setAlignment(Qt::AlignCenter);
    d->empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette pal = d->empty->palette();
    pal.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    d->empty->setPalette(pal);
    d->empty->hide();

    d->filterTimer.setSingleShot(true);
    d->filterTimer.setInterval(100);
    connect(&d->filterTimer, &QTimer::timeout, this, &DataGrid::applyFilter);

    // Hidden flags and widths from the descriptors are applied before the first layout.
    d->applyColumns();

    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &cur) { d->viewCurrentChanged(cur); });
    connect(ds, &Dataset::currentRowChanged, this, [this] { showCurrentRow(); });
    // A new row hidden until saved appears once it is stored.
    connect(ds, &Dataset::stateChanged, this, [this](Dataset::State s) {
        const bool was = d->wasInserting;
        d->wasInserting = s == Dataset::Insert;
        // Only an Insert that ends in Browse while the pending row is hidden is handled: a
        // refilter makes the stored row visible, and it is then selected.
        if (was && s == Dataset::Browse && d->proxy->isPendingRowHidden()) {
            d->proxy->refilter();
            showCurrentRow();
        }
    });
    // A filtered or sorted list needs all its rows.
    connect(ds, &Dataset::opened, this, [this] {
        // The proxy filters and sorts only loaded rows, so on open all rows are fetched when a
        // filter is active without background rows, or when a sort column is set; the sort is then
        // applied again.
        const bool filterNeedsAll = d->proxy->isFiltering() && !d->proxy->rowsArriveLater();
        if (!filterNeedsAll && d->proxy->sortColumn() < 0) { return; }
        runGuarded([this] {
            dataset()->fetchAll();
            if (d->proxy->sortColumn() >= 0) { d->proxy->sort(d->proxy->sortColumn(), d->proxy->sortOrder()); }
        });
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this] { runGuarded([this] { emit doubleClicked(); }); });

    auto rowsChanged = [this] {
        d->updateEmpty();
        refreshFooter();
    };
    // applyColumns puts these widths back after the reset.
    connect(d->proxy, &QAbstractItemModel::modelAboutToBeReset, this, [this] { d->saveWidths(); });
    connect(d->proxy, &QAbstractItemModel::modelReset, this, [this, rowsChanged] {
        d->applyColumns();
        d->autoSize();
        d->applyRowHeights();
        d->layoutBars();
        rowsChanged();
    });
    // Rows stop growing with their text before a long list arrives.
    connect(d->proxy, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { d->applyRowHeights(last - first + 1); });
    // The first rows reaching a list that started empty are sized here.
    connect(d->proxy, &QAbstractItemModel::rowsInserted, this, [this, rowsChanged] {
        d->autoSize();
        rowsChanged();
    });
    connect(d->proxy, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(d->proxy, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    // A value change cannot change the row count, so only the footer is refreshed.
    connect(d->proxy, &QAbstractItemModel::dataChanged, this, [this] { refreshFooter(); });

    QHeaderView *h = m_view->horizontalHeader();
    // Any change to section sizes, order, header geometry or horizontal scroll moves the bar
    // widgets.
    connect(h, &QHeaderView::sectionResized, this, [this] { d->layoutBars(); });
    connect(h, &QHeaderView::sectionMoved, this, [this] { d->layoutBars(); });
    connect(h, &QHeaderView::geometriesChanged, this, [this] { d->layoutBars(); });
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { d->layoutBars(); });

    // The view is watched for keys and resizes, its viewport for resizes and double clicks.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const bool wasIn = d->inGrid(old), isIn = d->inGrid(now);
        // Moves between widgets inside the grid emit nothing; focusEntered is emitted only on
        // entering from outside.
        if (!wasIn && isIn) {
            runGuarded([this] { emit focusEntered(); });
        }
        // Leaving for another control of the same window is the grid's exit;
        // dialogs, popups and other windows are not.
        if (wasIn && !isIn && now && now->window() == window()) {
            runGuarded([this] { emit focusLeft(); });
            saveOnExit();
        }
    });

    // Sets up the state for a dataset that is already open with rows.
    d->autoSize();
    d->applyRowHeights();
    d->updateEmpty();
    showCurrentRow();
}

void DataGrid::setEmptyText(const QString &text)
{
    d->empty->setText(text);
    d->updateEmpty();
}

QString DataGrid::emptyText() const { return d->empty->text(); }

bool DataGrid::isShowingEmptyText() const { return !d->empty->isHidden(); }

QLabel *DataGrid::emptyLabel() const { return d->empty; }

QSortFilterProxyModel *DataGrid::proxy() const { return d->proxy; }

void DataGrid::setFilterRowVisible(bool on, const QString &prompt)
{
    // The filter row is built once, on the first request to show it, and is reused by later calls.
    if (on && !d->filterBar) {
        d->filterBar = new QWidget(this);
        // Index 0 of the layout puts the row above the view.
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, d->filterBar);
        const int n = m_model->columnCount();
        // Padding keeps texts given earlier to setColumnFilter, and each new edit starts with its
        // column's text.
        while (d->filterTexts.size() < n) { d->filterTexts << QString(); }
        for (int c = 0; c < n; ++c) {
            auto *e = new QLineEdit(d->filterBar);
            e->setClearButtonEnabled(true);
            e->setFocusPolicy(Qt::ClickFocus);   // Tab passes over the filter row
            e->setText(d->filterTexts.at(c));
            e->setAccessibleName(QStringLiteral("Фильтр: ") + m_model->columns().at(c).caption);
            // Each keystroke stores the text and restarts the delay.
            connect(e, &QLineEdit::textChanged, this, [this, c](const QString &t) {
                d->filterTexts[c] = t;
                d->filterTimer.start();
            });
            d->filterEdits << e;
        }
        // The bar is as high as an edit's size hint, or 0 with no columns.
        d->filterBar->setFixedHeight(d->filterEdits.isEmpty() ? 0 : d->filterEdits.first()->sizeHint().height());
        d->filterBar->installEventFilter(this);
    }
    if (d->filterBar) {
        for (QLineEdit *e : std::as_const(d->filterEdits)) { e->setPlaceholderText(prompt); }
        d->filterBar->setVisible(on);
        // Hiding the row clears every edit and applies at once, so no invisible filter is left
        // behind.
        if (!on) {
            for (QLineEdit *e : std::as_const(d->filterEdits)) { e->clear(); }
            applyFilter();
        }
        d->layoutBars();
    }
}

QLineEdit *DataGrid::filterEdit(int column) const
{
    // Null for an index out of range or when the filter row was never built.
    return column >= 0 && column < d->filterEdits.size() ? d->filterEdits.at(column) : nullptr;
}

void DataGrid::setColumnFilter(int column, const QString &text)
{
    // Columns out of range are ignored.
    if (column < 0 || column >= m_model->columnCount()) { return; }
    while (d->filterTexts.size() < m_model->columnCount()) { d->filterTexts << QString(); }
    if (QLineEdit *e = filterEdit(column)) {
        e->setText(text);   // starts the timer
    } else {
        // Without a filter row the text is stored and applied when the timer fires.
        d->filterTexts[column] = text;
        d->filterTimer.start();
    }
}

void DataGrid::applyFilter()
{
    // Stopping the timer keeps a pending timeout from applying the same filter a second time.
    d->filterTimer.stop();
    runGuarded([this] { d->proxy->setFilters(d->filterTexts); });
    d->updateEmpty();
    refreshFooter();
    // Filtering may drop or restore the current row, so the selection is set again.
    showCurrentRow();
}

void DataGrid::setEditable(bool on)
{
    m_model->setEditable(on);
    // An editable grid opens an editor on a click on the selected cell, the edit key, or any typed
    // key.
    m_view->setEditTriggers(
        on ? (QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed)
           : QAbstractItemView::NoEditTriggers);
}

void DataGrid::setRowsArriveInBackground(bool on) { d->proxy->setRowsArriveLater(on); }

void DataGrid::setAppendAllowed(bool on) { d->appendAllowed = on; }

void DataGrid::setSortingAllowed(bool on)
{
    if (on) {
        // The indicator is cleared first because enabling sorting sorts at once by the indicated
        // section; with -1 the rows keep their order.
        m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        m_view->setSortingEnabled(true);
    } else {
        m_view->setSortingEnabled(false);
        // Sorting by -1 returns the proxy to the source order.
        d->proxy->sort(-1);
    }
}

void DataGrid::setColumnsMovable(bool on) { m_view->horizontalHeader()->setSectionsMovable(on); }

void DataGrid::setRowsGrowWithText(bool on)
{
    d->rowsGrow = on;
    // Wrapping follows growing rows, so grown rows have wrapped text to fit.
    m_view->setWordWrap(on);
    d->applyRowHeights();
}

void DataGrid::setWholeRowSelection(bool on)
{
    m_view->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // Reselects the current row with the new selection flags.
    showCurrentRow();
}

void DataGrid::setHeaderVisible(bool on) { m_view->horizontalHeader()->setVisible(on); }

void DataGrid::setSaveOnExit(SaveOnExit mode) { d->saveMode = mode; }

void DataGrid::setPendingRowShown(bool on) { d->proxy->setPendingRowHidden(!on); }

bool DataGrid::commitOpenEditor() { return d->delegate->commitAndClose(); }

void DataGrid::saveOnExit()
{
    // Does nothing while a save is already in progress or when the mode is Never.
    if (d->saving || d->saveMode == SaveOnExit::Never) { return; }
    Dataset *ds = dataset();
    // EditOrInsert saves any editing state; EditOnly saves only Edit, so a new row is left
    // unsaved.
    const bool due = d->saveMode == SaveOnExit::EditOrInsert ? ds->isEditing() : ds->state() == Dataset::Edit;
    if (!due) { return; }
    bool wanted = true;
    // An error thrown by the condition is caught and means no save.
    if (saveOnExitCondition && !runGuarded([&] { wanted = saveOnExitCondition(); })) { return; }
    if (!wanted) { return; }
    if (!d->delegate->commitAndClose()) { return; }   // refused: told already, nothing saved
    d->saving = true;
    const bool saved = runGuarded([ds] {
        // Editing is checked again because closing the editor runs dataset code first.
        if (ds->isEditing()) { ds->post(); }
    });
    d->saving = false;
    // The after-save hook runs only when post raised no error.
    if (saved && afterSaveOnExit) { runGuarded(afterSaveOnExit); }
}

void DataGrid::setFooter(const std::function<QString(int column)> &text)
{
    d->footerText = text;
    // The bar is built once, on the first non-empty function; a later empty function only hides
    // it.
    if (!d->footerBar && text) {
        d->footerBar = new QWidget(this);
        d->footerBar->setAutoFillBackground(true);
        d->footerBar->setBackgroundRole(QPalette::Button);
        layout()->addWidget(d->footerBar);
        for (int c = 0; c < m_model->columnCount(); ++c) {
            auto *l = new QLabel(d->footerBar);
            // Each label takes the alignment of its column.
            l->setAlignment(m_model->columns().at(c).alignment);
            l->setContentsMargins(4, 0, 4, 0);
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            d->footerLabels << l;
        }
        // Height is the grid's font height plus 8.
        d->footerBar->setFixedHeight(fontMetrics().height() + 8);
        d->footerBar->installEventFilter(this);
    }
    if (d->footerBar) { d->footerBar->setVisible(static_cast<bool>(text)); }
    refreshFooter();
    d->layoutBars();
}

void DataGrid::refreshFooter()
{
    // Nothing happens without a footer bar or function; otherwise each label gets its column's
    // text.
    if (!d->footerBar || !d->footerText) { return; }
    for (int c = 0; c < d->footerLabels.size(); ++c) { d->footerLabels.at(c)->setText(d->footerText(c)); }
}

int DataGrid::visibleRowCount() const { return d->proxy->rowCount(); }

void DataGrid::showCurrentRow()
{
    const int row = dataset()->currentRow();
    QItemSelectionModel *sel = m_view->selectionModel();
    d->syncing = true;
    // A pending row that is hidden until saved has no visible place, so the selection is cleared.
    const bool hidden = row >= 0 && row == dataset()->pendingRow() && d->proxy->isPendingRowHidden();
    // A dataset row the model does not know yet also clears the selection.
    if (row < 0 || row >= m_model->rowCount() || hidden) {
        sel->clear();
    } else {
        // The current column is kept; otherwise the first tab column, or 0 when there is none.
        int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : -1;
        if (column < 0 || m_view->isColumnHidden(column)) {
            const QList<int> cols = d->tabColumns();
            column = cols.isEmpty() ? 0 : cols.first();
            // Example: with columns 0 and 1 hidden and 2 shown, column goes 0, 1, 2 and stops on
            // the first visible one.
            for (int c = 0; c < m_model->columnCount() && m_view->isColumnHidden(column); ++c) { column = c; }
        }
        const QModelIndex src = m_model->index(row, column);
        QModelIndex p = d->proxy->mapFromSource(src);
        // A filter that hides the row gets one refilter, and the row is mapped again.
        if (!p.isValid() && d->proxy->isFiltering()) {
            d->proxy->refilter();
            p = d->proxy->mapFromSource(src);
        }
        // If the row still has no proxy index, the selection is left as it was.
        if (p.isValid()) {
            QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
            // The Rows flag selects the whole row when whole-row selection is on.
            if (m_view->selectionBehavior() == QAbstractItemView::SelectRows) { flags |= QItemSelectionModel::Rows; }
            sel->setCurrentIndex(p, flags);
            m_view->scrollTo(p);
        }
    }
    d->syncing = false;
}

void DataGrid::moveToNextCell(bool forward)
{
    // With no next cell, the focus goes to the next or previous widget.
    if (!nextCell(forward, false)) { focusNextPrevChild(forward); }
}

bool DataGrid::nextCell(bool forward, bool stay)
{
    const QModelIndex cur = m_view->currentIndex();
    const QList<int> cols = d->tabColumns();
    // Without a current cell or any tab columns nothing moves, and the result is `stay`.
    if (!cur.isValid() || cols.isEmpty()) { return stay; }
    int pos = cols.indexOf(cur.column());
    int row = cur.row();
    // A current column that is not a stop starts the walk just before the first stop (forward) or
    // just after the last.
    if (pos < 0) { pos = forward ? -1 : static_cast<int>(cols.size()); }
    pos += forward ? 1 : -1;
    // Example: with stops [1,3,4], forward from column 4 on row 2 goes to column 1 on row 3; from
    // the last row it returns `stay` and does not move.
    if (pos >= cols.size()) {
        if (row + 1 >= d->proxy->rowCount()) { return stay; }
        ++row;
        pos = 0;
    } else if (pos < 0) {
        if (row == 0) { return stay; }
        --row;
        pos = static_cast<int>(cols.size()) - 1;
    }
    // Moving the view's current index reaches the dataset through viewCurrentChanged, which may
    // refuse the row and put the view back.
    m_view->setCurrentIndex(d->proxy->index(row, cols.at(pos)));
    return true;
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Each bar relays out on its own resize or show.
    if ((watched == d->filterBar || watched == d->footerBar)
        && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        d->layoutBars();
    } else if (watched == m_view->viewport() && event->type() == QEvent::Resize) {
        d->updateEmpty();
    } else if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The view reports double clicks over rows only; an empty list's own
        // text invites one to start the first row.
        auto *m = static_cast<QMouseEvent *>(event);
        // Only a left double click on an empty list, away from any index, is handled here, and it
        // is consumed.
        if (m->button() == Qt::LeftButton && d->proxy->rowCount() == 0 && !m_view->indexAt(m->position().toPoint()).isValid()) {
            runGuarded([this] { emit doubleClicked(); });
            return true;
        }
    } else if (watched == m_view && event->type() == QEvent::Resize) {
        d->layoutBars();
    } else if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // The keypad flag is removed so keypad keys compare like the plain ones.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        // keyPressed is emitted for every key before any handling, with the unfiltered modifiers.
        runGuarded([this, k] { emit keyPressed(k->key(), k->modifiers()); });
        switch (k->key()) {
        case Qt::Key_Delete:
            // Only exactly Shift+Delete is taken; any other Delete goes to the view.
            if (mods == Qt::ShiftModifier) {
                runGuarded([this] { emit shiftDeletePressed(); });
                return true;
            }
            break;
        case Qt::Key_Down:
            // When downOnLastRow returns false, the view moves down as usual.
            if (mods == Qt::NoModifier && d->downOnLastRow()) { return true; }
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            // Tab goes through the cells of an editable grid and then on to the
            // next control; a list that is only viewed is left at once.
            const bool forward = k->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
            if (m_model->isEditable()) {
                moveToNextCell(forward);
            } else {
                focusNextPrevChild(forward);
            }
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // An open editor handles Enter itself through the delegate; without one, an editable
            // grid also moves on, backwards with Shift, staying on the last cell.
            if (!d->delegate->currentEditor()) {
                runGuarded([this] { emit enterPressed(); });
                if (m_model->isEditable()) { nextCell(!(mods & Qt::ShiftModifier), true); }
                return true;
            }
            break;
        case Qt::Key_Escape:
            // Escape cancels editing or inserting only while no editor is open; with an editor
            // open, the key goes to the view.
            if (dataset()->isEditing() && !d->delegate->currentEditor()) {
                runGuarded([this] { dataset()->cancel(); });
                return true;
            }
            break;
        default:
            break;
        }
    }
    // Every other event goes on to the base class.
    return QWidget::eventFilter(watched, event);
}
