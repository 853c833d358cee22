/*
 * Builds the worker register tab and keeps its parts in step with one dataset, DM->WorkersList_Q:
 * the left list, the card and the editing buttons all work on its current row. WorkerChanger calls
 * WorkerChangerChange whenever the current worker changes, which reloads the photo, the
 * specialties and the scans page. WorkersTabHide records the shown worker and WorkersTabShow
 * reopens the list on it, or, while an edit is open, moves only when another screen has asked for
 * a different worker. Editing runs through EditButtons, whose action hooks set a new worker's
 * defaults, push the focused field's text and dismiss instead of deleting. An application-wide
 * event filter turns wheel turns into fixed steps of the visible scroll box and catches focus
 * entering the short-name field.
 */
#include "workerspage.h"

#include "application.h"
#include "datagrid.h"
#include "dbeditors.h"
#include "displaytext.h"
#include "documents.h"
#include "editbuttons.h"
#include "messages.h"
#include "posterrors.h"
#include "tdm.h"
#include "widgethelpers.h"
#include "workercard.h"
#include "workerdocspanel.h"
#include "workerfiles.h"
#include "workerspecslist.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

namespace {

// Pixels the visible box moves per wheel turn, whatever the size of the delta; only its sign
// counts.
constexpr int WheelStep = 40;

}   // namespace

// Static so that it fits the column's displayText hook as a plain function pointer; the formatting
// itself is done by AccountNumberText.
QString WorkersPage::Workers_LeftListViewUCHNUMGetDisplayText(const QVariant &id) { return AccountNumberText(id); }

WorkersPage::WorkersPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WorkersTab"));
    // Every widget built below binds to this one dataset, so the list, the card and the buttons
    // always show the same row.
    Dataset *ds = workers();

    // ---- the list
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto *left = new QWidget(this);
    left->setMinimumWidth(194);
    left->setMaximumWidth(260);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    // The ID column appears twice: once shown through the account-number formatter, once hidden as
    // the raw key.
    ColumnDesc uchnum = ColumnDesc::text(QStringLiteral("Уч. ном."), QStringLiteral("ID"));
    uchnum.displayText = &WorkersPage::Workers_LeftListViewUCHNUMGetDisplayText;
    uchnum.width = 60;
    ColumnDesc hiddenId = ColumnDesc::text(QString(), QStringLiteral("ID"));
    hiddenId.hidden = true;
    Workers_LeftList = new DataGrid(
        ds, {uchnum, hiddenId, ColumnDesc::text(QStringLiteral("Ф.И.О. (краткое)"), QStringLiteral("FIO_SHORT"))}, left);
    Workers_LeftList->setObjectName(QStringLiteral("Workers_LeftList"));
    Workers_LeftList->setEditable(false);
    Workers_LeftList->setAppendAllowed(false);
    Workers_LeftList->setSortingAllowed(false);
    Workers_LeftList->setWholeRowSelection(true);
    // The list only browses: leaving it never posts a row, since saving belongs to the editing
    // buttons.
    Workers_LeftList->setSaveOnExit(DataGrid::SaveOnExit::Never);
    Workers_LeftList->setPendingRowShown(false);
    Workers_LeftList->setFilterRowVisible(true, QStringLiteral("Поиск по списку..."));
    Workers_LeftList->setRowsArriveInBackground(true);   // read in idle blocks below
    Workers_LeftList->setEmptyText(QStringLiteral("<Нет сотрудников>"));
    Workers_LeftList->setAccessibleName(QStringLiteral("Список сотрудников"));
    leftLayout->addWidget(Workers_LeftList);
    root->addWidget(left);

    // ---- the top bar
    auto *right = new QVBoxLayout;
    auto *bar = new QHBoxLayout;
    // Makes a named push button owned by the page, with a standard style icon; only the two print
    // buttons come from here, the three editing buttons come from EditButtons.
    auto button = [this](const QString &text, const QString &name, QStyle::StandardPixmap icon) {
        auto *b = new QPushButton(style()->standardIcon(icon), text, this);
        b->setObjectName(name);
        return b;
    };
    WorkerEditMode_lbl = new QLabel(QStringLiteral("Режим редактирования"), this);
    WorkerEditMode_lbl->setObjectName(QStringLiteral("WorkerEditMode_lbl"));
    WorkerEditMode_lbl->setStyleSheet(QStringLiteral("color: rgb(192,0,0); font-weight: bold;"));
    EditButtons::Texts texts;
    texts.add = QStringLiteral("Новый сотрудник");
    texts.busy = QStringLiteral("Закончите редактирование текущего работника");
    texts.remove = QStringLiteral("Уволить");
    texts.removeBeforeFirstEdit = QStringLiteral("Уволить сотрудкина");
    // EditButtons creates the add, edit and remove buttons and is handed the red label for editing
    // mode; the page only fetches and names the buttons.
    EditingButtons = new EditButtons(ds, texts, this, WorkerEditMode_lbl);
    WorkerAdd_btn = EditingButtons->addButton();
    WorkerEdit_btn = EditingButtons->editButton();
    WorkerFree_btn = EditingButtons->removeButton();
    WorkerAdd_btn->setObjectName(QStringLiteral("WorkerAdd_btn"));
    WorkerEdit_btn->setObjectName(QStringLiteral("WorkerEdit_btn"));
    WorkerFree_btn->setObjectName(QStringLiteral("WorkerFree_btn"));
    WorkerBage_btn = button(QStringLiteral("Печать бейджа"), QStringLiteral("WorkerBage_btn"), QStyle::SP_FileDialogInfoView);
    WorkerDogPrint_btn =
        button(QStringLiteral("Печать договора"), QStringLiteral("WorkerDogPrint_btn"), QStyle::SP_FileDialogContentsView);
    bar->addWidget(WorkerAdd_btn);
    bar->addWidget(WorkerEdit_btn);
    bar->addWidget(WorkerFree_btn);
    bar->addSpacing(12);
    bar->addWidget(WorkerEditMode_lbl);
    bar->addStretch();
    bar->addWidget(WorkerBage_btn);
    bar->addWidget(WorkerDogPrint_btn);
    right->addLayout(bar);

    // ---- the card and the scans
    WorkerPages = new QTabWidget(this);
    WorkerPages->setObjectName(QStringLiteral("WorkerPages"));
    WorkerBase_tab = new QWidget;
    WorkerBase_tab->setObjectName(QStringLiteral("WorkerBase_tab"));
    auto *baseLayout = new QVBoxLayout(WorkerBase_tab);
    baseLayout->setContentsMargins(0, 0, 0, 0);
    Worker_ScrB = new QScrollArea(WorkerBase_tab);
    Worker_ScrB->setObjectName(QStringLiteral("Worker_ScrB"));
    Worker_ScrB->setWidgetResizable(true);
    // The card's width follows the box, so only the vertical bar scrolls, which is the one the
    // wheel handling moves.
    Worker_ScrB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card is created without a parent; setWidget makes the scroll area its owner.
    Card = new WorkerCard(ds);
    Worker_ScrB->setWidget(Card);
    baseLayout->addWidget(Worker_ScrB);
    WorkerPages->addTab(WorkerBase_tab, QStringLiteral("Основные данные"));

    WorkerDocs_tab = new QWidget;
    WorkerDocs_tab->setObjectName(QStringLiteral("WorkerDocs_tab"));
    auto *docsLayout = new QVBoxLayout(WorkerDocs_tab);
    docsLayout->setContentsMargins(0, 0, 0, 0);
    Docs = new WorkerDocsPanel(WorkerDocs_tab);
    docsLayout->addWidget(Docs);
    WorkerPages->addTab(WorkerDocs_tab, QStringLiteral("Документы"));
    // The scans page starts disabled; WorkerChangerChange enables it only when a saved worker is
    // current.
    SetPageAvailable(WorkerPages, WorkerDocs_tab, false);
    right->addWidget(WorkerPages, 1);
    root->addLayout(right, 1);

    // ---- behaviour
    connect(WorkerBage_btn, &QPushButton::clicked, this, &WorkersPage::WorkerBage_btnClick);
    connect(WorkerDogPrint_btn, &QPushButton::clicked, this, &WorkersPage::WorkerDogPrint_btnClick);
    connect(Card->WorkerFotoAdd_btn, &QPushButton::clicked, this, &WorkersPage::WorkerFotoAdd_btnClick);
    connect(Card->WorkerFoto_img, &ImageView::doubleClicked, this, &WorkersPage::WorkerFoto_imgDblClick);
    // Coming back to the card page always scrolls it to the top.
    connect(WorkerPages, &QTabWidget::currentChanged, this, [this](int index) {
        if (WorkerPages->widget(index) == WorkerBase_tab) { WorkerBase_tabShow(); }
    });

    // Watches the ID of the current row and drives WorkerChangerChange on every change of worker.
    WorkerChanger = new Changer(ds, QStringLiteral("ID"), this);
    connect(WorkerChanger, &Changer::changed, this, &WorkersPage::WorkerChangerChange);

    installPostError(ds, PostErrorKind::Card);
    EditButtons::Actions actions;
    // A new worker starts on the card, in field 1, with the usual defaults.
    actions.added = [this] {
        Dataset *list = workers();
        WorkerPages->setCurrentWidget(WorkerBase_tab);
        Card->WorkerFIO_Edt->setFocus();
        // The defaults go into the new row before any input, so the user edits them instead of
        // starting from blank fields.
        list->setValue(QStringLiteral("EMPLOYEDDATE"), QDate::currentDate());
        list->setValue(QStringLiteral("WROST"), 170);
        list->setValue(QStringLiteral("WSIZE"), 48);
        list->setValue(QStringLiteral("WSTATUS_ID"), 4001);
    };
    actions.beforeSave = [this] {
        // The field being typed in hands its text to the row first.
        if (QWidget *f = QApplication::focusWidget(); f && Card->isAncestorOf(f)) { f->clearFocus(); }
    };
    // Removing a worker is a dismissal (an update of his row), never a delete.
    actions.remove = [this] { dismissWorker(); };
    EditingButtons->setActions(actions);

    // A long register arrives in blocks while the window is idle, so that the
    // filter row finds every worker without a long wait.
    m_prefetch = new QTimer(this);
    // A zero-interval single-shot timer runs prefetchStep once the event loop is idle.
    m_prefetch->setSingleShot(true);
    m_prefetch->setInterval(0);
    connect(m_prefetch, &QTimer::timeout, this, &WorkersPage::prefetchStep);
    // qOverload picks the argument-less start(), so the timer keeps its 0 interval; each opening
    // of the dataset starts a new chain.
    connect(ds, &Dataset::opened, m_prefetch, qOverload<>(&QTimer::start));

    // Application-wide, so the page sees wheel events of every window and focus events of every
    // widget; removed again in the destructor.
    qApp->installEventFilter(this);
}

void WorkersPage::prefetchStep()
{
    Dataset *ds = workers();
    // The chain stops on a closed list, during an edit, or once every row is read; after it stops,
    // only the next opened signal starts it again.
    if (!ds->isOpen() || ds->isEditing() || !ds->canFetchMore()) { return; }
    ds->fetchMore(PrefetchBlock);
    // Re-arms itself, so a register of 3,500 rows is read as blocks of 1,000, 1,000, 1,000 and 500
    // between user events.
    if (ds->canFetchMore()) { m_prefetch->start(); }
}

// Without this the application would keep calling the filter of a destroyed page.
WorkersPage::~WorkersPage() { qApp->removeEventFilter(this); }

Dataset *WorkersPage::workers() const { return DM->WorkersList_Q; }

int WorkersPage::editTag() const { return EditingButtons->editTag(); }
int WorkersPage::freeTag() const { return EditingButtons->removeTag(); }

// ---------------------------------------------------------------- the tab

void WorkersPage::WorkersTabShow()
{
    Dataset *ds = workers();
    // Lookups are refreshed on every show, whether or not an edit is open.
    Card->refreshLookups();
    if (ds->isEditing()) {
        // A worker being edited or added stays as he was left: re-reading the
        // list would drop the input. Only another screen's request for another
        // worker moves on, saving first as moving in the list does.
        const bool asked = rememberedWorker != m_rememberedAtHide && rememberedWorker > 0;
        m_rememberedAtHide = rememberedWorker;   // a refused save answers the request
        if (asked) { ds->locate(QStringLiteral("ID"), rememberedWorker); }
        WorkerChangerChange();
        return;
    }
    // When nothing is being edited, the list is read again from the database and the remembered
    // worker is found again by key.
    ds->openFresh();
    // Keys start at 1: 0 (nothing remembered yet) stays on the first row
    // without reading the whole list in search of it.
    if (rememberedWorker > 0) { ds->locate(QStringLiteral("ID"), rememberedWorker); }
    // Called directly so that the card's dependents are refreshed even when the current ID has not
    // changed.
    WorkerChangerChange();
}

void WorkersPage::WorkersTabHide()
{
    Dataset *ds = workers();
    // Only a saved worker is recorded: an insert, a null ID or an empty list leave the last
    // remembered worker in place.
    if (ds->isOpen() && ds->currentRow() >= 0 && ds->state() != Dataset::Insert && !ds->isNull(QStringLiteral("ID"))) {
        rememberedWorker = ds->intValue(QStringLiteral("ID"));
    }
    // The baseline for WorkersTabShow: any later change of rememberedWorker counts as another
    // screen's request.
    m_rememberedAtHide = rememberedWorker;
}

void WorkersPage::WorkerChangerChange()
{
    Dataset *ds = workers();
    // A new worker is not current until saved, even when a refused save has
    // already given him a key.
    const bool current =
        ds->isOpen() && ds->currentRow() >= 0 && ds->state() != Dataset::Insert && !ds->isNull(QStringLiteral("ID"));
    // Set before the early return, so the specialties grid also goes blank for a new or missing
    // worker.
    Card->WorkerSpecs_Grid->setNoWorker(!current);
    if (!current) {
        // The scans page is left before it is disabled, so the tab widget does not stay on a
        // disabled page.
        if (WorkerPages->currentWidget() == WorkerDocs_tab) { WorkerPages->setCurrentWidget(WorkerBase_tab); }
        SetPageAvailable(WorkerPages, WorkerDocs_tab, false);
        // A new worker or an empty list shows no one's photo nor specialties.
        if (ds->state() == Dataset::Insert) {
            showPhoto();
        } else {
            Card->WorkerFoto_img->clearImage();
        }
        return;
    }
    SetPageAvailable(WorkerPages, WorkerDocs_tab, true);
    showPhoto();

    const qint64 id = ds->intValue(QStringLiteral("ID"));
    // Specialties and scans are loaded for the new key, and the first scan (index 0) is then
    // picked.
    DM->WorkerSpecs_Q->setParam(QStringLiteral("WorkerID"), id);
    DM->WorkerSpecs_Q->openFresh();
    Docs->WorkerDocsUpdate_btnClick();
    Docs->WorkerDoc_img1Click(0);
}

void WorkersPage::showPhoto()
{
    Dataset *ds = workers();
    ImageView *img = Card->WorkerFoto_img;
    // A stored photo wins; otherwise the box is cleared and gets stock picture 0 for GEND_ID 1001,
    // picture 1 for 1002, and stays empty for any other value.
    if (LoadImageFromBlob(ds, img, QStringLiteral("FOTO"))) { return; }
    img->clearImage();
    const qint64 gender = ds->intValue(QStringLiteral("GEND_ID"));
    if (gender == 1001) {
        img->setImage(StockPicture(0));
    } else if (gender == 1002) {
        img->setImage(StockPicture(1));
    }
    img->update();
}

// ---------------------------------------------------------------- editing

void WorkersPage::WorkerAdd_btnClick() { EditingButtons->add(); }

void WorkersPage::WorkerEdit_btnClick() { EditingButtons->editOrSave(); }

void WorkersPage::WorkerFree_btnClick() { EditingButtons->removeOrCancel(); }

void WorkersPage::dismissWorker()
{
    Dataset *ds = workers();
    // Managers are refused before the list is even checked.
    if (DM->CurrentUser.Role == Roles::Manager) {
        Msg::plain(QStringLiteral("У Вас нет прав удаления сотрудников!"));
        return;
    }
    if (!ds->isOpen() || ds->currentRow() < 0) { return; }
    const QString question = QStringLiteral("Вы действительно хотите уволить данного сотрудника?\n"
                                            "(Данный сотрудник не будет отобржаться для выбора\n"
                                            " и его анкета станет недоступной к просмотру)");
    if (!Msg::ask(QStringLiteral("Подтвердите увольнение"), question, Msg::Icon::Warning)) { return; }
    // The row is flagged ISOLD = 1 with status 4004 and posted at once, outside the editing
    // buttons' own edit cycle.
    ds->edit();
    ds->setValue(QStringLiteral("ISOLD"), 1);
    ds->setValue(QStringLiteral("WSTATUS_ID"), 4004);
    ds->post();
    // Closing and opening reads the list again from its start; the opened signal also restarts the
    // prefetch chain.
    ds->close();
    ds->open();
}

void WorkersPage::WorkerShortName_EdtEnter()
{
    Dataset *ds = workers();
    // FIO_SHORT is derived from FIO only during an edit and only while it is still empty, so a
    // short name typed by the user is never replaced.
    if (!ds->isEditing()) { return; }
    const QString full = ds->text(QStringLiteral("FIO")).trimmed();
    if (full.isEmpty() || !ds->text(QStringLiteral("FIO_SHORT")).isEmpty()) { return; }
    ds->setValue(QStringLiteral("FIO_SHORT"), TDM::GetShortName(full));
    // The value was set on the row, not typed, so the edit box is told to show it.
    Card->WorkerShortName_Edt->refresh();
}

// ---------------------------------------------------------------- photo

void WorkersPage::WorkerFotoAdd_btnClick()
{
    Dataset *ds = workers();
    if (!ds->isOpen() || (!ds->isEditing() && ds->currentRow() < 0)) { return; }
    QByteArray bytes;
    if (!WorkerFiles::choosePicture(this, bytes)) { return; }
    // During an edit the photo joins the pending changes and is saved with them; while browsing it
    // is saved at once with its own edit and post.
    if (ds->isEditing()) {
        ds->setValue(QStringLiteral("FOTO"), bytes);
    } else {
        ds->edit();
        ds->setValue(QStringLiteral("FOTO"), bytes);
        ds->post();
    }
    showPhoto();
}

void WorkersPage::WorkerFoto_imgDblClick()
{
    Dataset *ds = workers();
    if (!ds->isOpen() || ds->isNull(QStringLiteral("FOTO"))) { return; }
    // The photo is written to a fixed temporary file and opened from there; a worker shown only
    // with the placeholder has a null FOTO and opens nothing.
    OpenTempImage(DM->tempFilePath(TDM::WorkerFotoFile), ds->blob(QStringLiteral("FOTO")));
}

// ---------------------------------------------------------------- documents to print

void WorkersPage::WorkerBage_btnClick()
{
    // No current worker, nothing to print.
    if (WorkerChanger->isEmpty()) { return; }
    // The card as it shows now (an edit not yet saved included); the photo box
    // holds the placeholder when the worker has no photo.
    runGuarded([this] {
        const QString file = Documents::printBadge(DM->PRGDIR, Card->UchNum->text(), Card->WorkerFIO_Edt->text(),
                                                   Card->WorkerFoto_img->image().toImage());
        // The path of the saved file goes out through the data module's statusMessage signal.
        emit DM->statusMessage(QStringLiteral("Сохранен файл: ") + QDir::toNativeSeparators(file));
    });
}

void WorkersPage::WorkerDogPrint_btnClick()
{
    if (WorkerChanger->isEmpty()) { return; }
    runGuarded([this] {
        Documents::ContractFields f;
        f.uchNum = Card->UchNum->text();
        f.fio = Card->WorkerFIO_Edt->text();
        f.emplDate = Card->WorkerEmplDate_Edt->text().trimmed();
        f.passpSer = Card->WorkerPasspSer_Edt->text();
        f.passpNum = Card->WorkerPasspNum_Edt->text();
        f.passpDate = Card->cxDBDateEdit2->text().trimmed();
        f.passpOrg = Card->WorkerPasspOrgan_Edt->text();
        // The fields are taken from the card's editors as they show now, unsaved edits included;
        // the year is the current one.
        const QString file = Documents::printContract(DM->PRGDIR, f, QDate::currentDate().year());
        emit DM->statusMessage(QStringLiteral("Сохранен файл: ") + QDir::toNativeSeparators(file));
    });
}

// ---------------------------------------------------------------- scrolling

void WorkersPage::WorkerBase_tabShow() { Worker_ScrB->verticalScrollBar()->setValue(0); }

bool WorkersPage::isActiveTab() const
{
    // A page of the main window's tabs is visible only while it is the active one.
    return isVisible();
}

QScrollArea *WorkersPage::visibleBox() const
{
    // Only these two pages have a scroll box; for any other page the result is null and the wheel
    // is left alone.
    if (WorkerPages->currentWidget() == WorkerBase_tab) { return Worker_ScrB; }
    if (WorkerPages->currentWidget() == WorkerDocs_tab) { return Docs->WorkerDocs_scb; }
    return nullptr;
}

void WorkersPage::ApplicationEvents1Message(int wheelDelta)
{
    if (!isActiveTab()) { return; }
    QScrollArea *box = visibleBox();
    if (!box) { return; }
    QScrollBar *bar = box->verticalScrollBar();
    // Example: a delta of 120 or of 15 both give a step of 40; turning away (positive delta) moves
    // up, so a value of 200 becomes 160.
    const int step = wheelDelta < 0 ? -WheelStep : WheelStep;
    const int pos = bar->value();
    // At the top moving up, or at the bottom moving down, the bar is left as it is.
    if (pos == 0 && step > 0) { return; }
    if (pos == bar->maximum() && step < 0) { return; }
    bar->setValue(pos - step);
}

bool WorkersPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        // Every wheel turn reaches the application once through its window.
        if (qobject_cast<QWindow *>(watched)) {
            // angleDelta().y() is the vertical wheel turn; its sign picks the direction.
            ApplicationEvents1Message(static_cast<QWheelEvent *>(event)->angleDelta().y());
        } else if (QScrollArea *box = visibleBox(); box && watched == box->viewport() && isActiveTab()) {
            // The box moves by the 40-pixel rule only, not a second time by itself.
            return true;
        }
        // Wheel events of other widgets go on unchanged.
        return false;
    }
    // Entering field 2 (seen here through the application-wide filter).
    if (event->type() == QEvent::FocusIn && watched == Card->WorkerShortName_Edt) { WorkerShortName_EdtEnter(); }
    // The focus check only watches; the event still goes on to its widget.
    return QWidget::eventFilter(watched, event);
}
