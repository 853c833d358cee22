/*
 * Builds the catalogs tab. On the left are the list of editable catalogs and the view buttons; in
 * the middle, a stack of four editable grids over DM's datasets; then an instruction text, a panel
 * for restoring dismissed workers and deleted clients, and the index-maintenance button with the
 * database version. Only one grid is visible at a time, and showView switches and labels it. Edits
 * are saved only by Sprav_gridExit, which runs when any grid loses focus and when the tab is shown
 * or hidden. The restore combos reload their choices each time they take focus.
 */
#include "spravpage.h"

#include "application.h"
#include "datagrid.h"
#include "messages.h"
#include "posterrors.h"
#include "tdm.h"
#include "userrules.h"
#include "widgethelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString EmptyText = QStringLiteral("<католог не выбран>");

const QString Instruction =
    QStringLiteral("Справочники редактируют только администраторы системы; другие пользователи этой вкладки не видят.\n"
                   "Записи справочников нельзя удалять, их можно только добавлять и изменять.\n"
                   "Устаревшая запись скрывается из списков выбора отметкой «Не показывать».\n"
                   "Чтобы добавить запись, выберите справочник, щёлкните в таблицу и нажмите стрелку вниз.");

// A view of the one grid: rows appended by the down arrow, never inserted or
// deleted. Leaving the grid saves the rows of every list (Sprav_gridExit),
// so the views do not save on their own.
DataGrid *makeView(Dataset *ds, const QList<ColumnDesc> &columns, const QString &name, bool sortable, QWidget *parent)
{
    auto *g = new DataGrid(ds, columns, parent);
    g->setObjectName(name);
    g->setEditable(true);
    g->setAppendAllowed(true);
    // The same flag also allows moving columns. The specs and users views pass false, so their
    // column order stays fixed.
    g->setSortingAllowed(sortable);
    g->setColumnsMovable(sortable);
    g->setSaveOnExit(DataGrid::SaveOnExit::Never);
    g->setEmptyText(EmptyText);
    return g;
}

ColumnDesc checkColumn(const QString &caption, const QString &field)
{
    // A text column switched to a check-box editor, centred and 110 pixels wide; it is used for
    // the ISOLD "hide" mark.
    ColumnDesc c = ColumnDesc::text(caption, field);
    c.editor = ColumnDesc::Check;
    c.alignment = Qt::AlignCenter;
    c.width = 110;
    return c;
}

QList<ColumnDesc> catColumns()
{
    ColumnDesc name = ColumnDesc::text(QStringLiteral("Имя параметра"), QStringLiteral("NAME"));
    name.width = 360;
    return {name, checkColumn(QStringLiteral("Не показывать"), QStringLiteral("ISOLD"))};
}

QList<ColumnDesc> specsColumns()
{
    ColumnDesc name = ColumnDesc::text(QStringLiteral("Имя"), QStringLiteral("NAME"));
    name.width = 300;
    ColumnDesc rate = ColumnDesc::text(QStringLiteral("Ставка по умолчанию"), QStringLiteral("WORKER_TAX_DEF"));
    rate.editor = ColumnDesc::MoneyEdit;
    rate.alignment = Qt::AlignRight | Qt::AlignVCenter;
    rate.width = 160;
    return {name, rate, checkColumn(QStringLiteral("Не показывать"), QStringLiteral("ISOLD"))};
}

QList<ColumnDesc> usersColumns()
{
    ColumnDesc login = ColumnDesc::text(QStringLiteral("Логин"), QStringLiteral("LOGIN"));
    login.width = 200;
    // The password is typed here and stored as its hash; neither shows.
    ColumnDesc pass = ColumnDesc::text(QStringLiteral("Пароль"), QString::fromLatin1(TdmCatalogs::NewPassField));
    pass.secret = true;
    // Any non-empty typed password shows as six dots whatever its length, and an empty one shows
    // nothing.
    pass.displayText = [](const QVariant &v) { return v.toString().isEmpty() ? QString() : QStringLiteral("••••••"); };
    pass.width = 160;
    ColumnDesc role = ColumnDesc::text(QStringLiteral("Права"), QStringLiteral("ISADMIN"));
    role.editor = ColumnDesc::Lookup;
    // These three choices serve the editor; what a cell shows comes from
    // Sprav_Users_ViewISADMINGetDisplayText applied to the stored number.
    role.choices = {QStringLiteral("Директор"), QStringLiteral("Руководитель"), QStringLiteral("Менеджер")};
    role.displayText = &SpravPage::Sprav_Users_ViewISADMINGetDisplayText;
    role.width = 160;
    return {login, pass, role};
}

QPushButton *makeButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// A button whose handler runs guarded: an error ends only the action.
void onClick(QPushButton *b, QObject *context, std::function<void()> action)
{
    // action is captured by value, so the std::function passed in lives on inside the connection
    // after this call returns.
    QObject::connect(b, &QPushButton::clicked, context, [action] { runGuarded(action); });
}

}   // namespace

QString SpravPage::Sprav_Users_ViewISADMINGetDisplayText(const QVariant &value)
{
    // A null role shows as blank instead of going through roleName.
    return value.isNull() ? QString() : UserRules::roleName(value.toInt());
}

SpravPage::SpravPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SpravTab"));
    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;

    // ---- the categories and the view buttons
    auto *left = new QVBoxLayout;
    auto *catLbl = new QLabel(QStringLiteral("Справочники:"), this);
    Sprav_Cat_LB = new QListWidget(this);
    Sprav_Cat_LB->setObjectName(QStringLiteral("Sprav_Cat_LB"));
    Sprav_Cat_LB->setMaximumWidth(260);
    catLbl->setBuddy(Sprav_Cat_LB);
    RzBitBtn11 = makeButton(QStringLiteral("Станции метро"), QStringLiteral("RzBitBtn11"), this);
    RzBitBtn12 = makeButton(QStringLiteral("Специализации"), QStringLiteral("RzBitBtn12"), this);
    Sprav_Users_btn = makeButton(QStringLiteral("Пользователи"), QStringLiteral("Sprav_Users_btn"), this);
    left->addWidget(catLbl);
    left->addWidget(Sprav_Cat_LB, 1);
    left->addWidget(RzBitBtn11);
    left->addWidget(RzBitBtn12);
    left->addWidget(Sprav_Users_btn);
    top->addLayout(left);

    // ---- the grid
    auto *middle = new QVBoxLayout;
    Sprav_grid_lbl = new QLabel(QStringLiteral("Значения справочника:"), this);
    Sprav_grid = new QStackedWidget(this);
    Sprav_grid->setObjectName(QStringLiteral("Sprav_grid"));
    // All four grids are pages of the stack. The catalog and metro views share a column layout but
    // use separate datasets.
    Sprav_CatView = makeView(DM->Sprav_CATALOG_Q, catColumns(), QStringLiteral("Sprav_CatView"), true, Sprav_grid);
    Sprav_MetroView = makeView(DM->Sprav_Metro_Q, catColumns(), QStringLiteral("Sprav_MetroView"), true, Sprav_grid);
    Sprav_SpecsView = makeView(DM->Sprav_Specs_Q, specsColumns(), QStringLiteral("Sprav_SpecsView"), false, Sprav_grid);
    Sprav_Users_View = makeView(DM->Sprav_Users_Q, usersColumns(), QStringLiteral("Sprav_Users_View"), false, Sprav_grid);
    for (DataGrid *g : {Sprav_CatView, Sprav_MetroView, Sprav_SpecsView, Sprav_Users_View}) {
        Sprav_grid->addWidget(g);
        // Every grid's dataset gets the table wording of the post-error box.
        installPostError(g->dataset(), PostErrorKind::Table);
        connect(g, &DataGrid::focusLeft, this, &SpravPage::Sprav_gridExit);
    }
    UserRules::install(DM->Sprav_Users_Q, this);
    middle->addWidget(Sprav_grid_lbl);
    middle->addWidget(Sprav_grid, 1);
    top->addLayout(middle, 1);

    // ---- the instruction
    Sprav_Instr_lbl = new QLabel(Instruction, this);
    Sprav_Instr_lbl->setObjectName(QStringLiteral("Sprav_Instr_lbl"));
    Sprav_Instr_lbl->setWordWrap(true);
    Sprav_Instr_lbl->setMaximumWidth(300);
    Sprav_Instr_lbl->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    top->addWidget(Sprav_Instr_lbl);
    root->addLayout(top, 1);

    // ---- the restore panel
    Sprav_Del_Panel = new QGroupBox(
        QStringLiteral("Панель восстановления уволенных сотрудников и удаленных клиентов (нет в списках для выбора)"), this);
    Sprav_Del_Panel->setObjectName(QStringLiteral("Sprav_Del_Panel"));
    auto *panel = new QGridLayout(Sprav_Del_Panel);
    // Sets the combo and button references passed in, so the member pointers are filled by these
    // calls. The page filters each combo's events so it can reload the list on focus.
    auto restoreRow = [this, panel](int row, const QString &caption, QComboBox *&combo, const QString &comboName,
                                    const QString &hint, QPushButton *&button, const QString &buttonName) {
        auto *lbl = new QLabel(caption, Sprav_Del_Panel);
        combo = new QComboBox(Sprav_Del_Panel);
        combo->setObjectName(comboName);
        combo->setPlaceholderText(hint);
        combo->setMinimumWidth(280);
        combo->installEventFilter(this);
        lbl->setBuddy(combo);
        button = makeButton(QStringLiteral("Восстановить"), buttonName, Sprav_Del_Panel);
        button->setAccessibleName(QStringLiteral("Восстановить: ") + hint);
        panel->addWidget(lbl, row, 0);
        panel->addWidget(combo, row, 1);
        panel->addWidget(button, row, 2);
    };
    restoreRow(0, QStringLiteral("Уволенные сотрудники: "), Sprav_DelWorkers_CB, QStringLiteral("Sprav_DelWorkers_CB"),
               QStringLiteral("Сотрудники"), RzBitBtn1, QStringLiteral("RzBitBtn1"));
    restoreRow(1, QStringLiteral("Удаленные клиенты: "), Sprav_DelClients_CB, QStringLiteral("Sprav_DelClients_CB"),
               QStringLiteral("Клиенты"), Sprav_RestoreClient_Btn, QStringLiteral("Sprav_RestoreClient_Btn"));
    // An empty fourth column takes the spare width, keeping the rows packed to the left.
    panel->setColumnStretch(3, 1);
    root->addWidget(Sprav_Del_Panel);

    // ---- maintenance and the database version
    auto *bottom = new QHBoxLayout;
    Sprav_Index_Refr_Btn = makeButton(QStringLiteral("Профилактика базы данных (обновление индексов)"),
                                      QStringLiteral("Sprav_Index_Refr_Btn"), this);
    // Hidden by default; FormCreate shows it only for role 1.
    Sprav_Index_Refr_Btn->setVisible(false);
    Db_ver_lbl = new QLabel(QStringLiteral("Версия БД: "), this);
    Db_ver_lbl->setObjectName(QStringLiteral("Db_ver_lbl"));
    bottom->addWidget(Sprav_Index_Refr_Btn);
    bottom->addStretch(1);
    bottom->addWidget(Db_ver_lbl);
    root->addLayout(bottom);

    // ---- behaviour
    connect(Sprav_Cat_LB, &QListWidget::itemClicked, this, [this] { runGuarded([this] { Sprav_Cat_LBClick(); }); });
    // Keyboard moves in the list load the catalog as well. A row of -1 arrives when the list is
    // emptied and is ignored.
    connect(Sprav_Cat_LB, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) {
            runGuarded([this] { Sprav_Cat_LBClick(); });
        }
    });
    onClick(RzBitBtn11, this, [this] { RzBitBtn11Click(); });
    onClick(RzBitBtn12, this, [this] { RzBitBtn12Click(); });
    onClick(Sprav_Users_btn, this, [this] { Sprav_Users_btnClick(); });
    onClick(RzBitBtn1, this, [this] { RzBitBtn1Click(); });
    onClick(Sprav_RestoreClient_Btn, this, [this] { Sprav_RestoreClient_BtnClick(); });
    onClick(Sprav_Index_Refr_Btn, this, [this] { Sprav_Index_Refr_BtnClick(); });

    // At first the users view is in place, with no data.
    showView(Sprav_Users_View);
}

// Returns null if the stack's current page is not a DataGrid; every page added in the constructor
// is one.
DataGrid *SpravPage::currentView() const { return qobject_cast<DataGrid *>(Sprav_grid->currentWidget()); }

void SpravPage::showView(DataGrid *view)
{
    Sprav_grid->setCurrentWidget(view);
    // The label's buddy is the grid's inner view, so its mnemonic focuses the table, and the grid
    // takes the label text as its accessible name.
    Sprav_grid_lbl->setBuddy(view->view());
    view->setAccessibleName(Sprav_grid_lbl->text());
}

// ---------------------------------------------------------------- the tab

void SpravPage::SpravTabShow()
{
    // Rows still in editing are posted before DM->RefreshCatalogs runs.
    Sprav_gridExit();
    DM->RefreshCatalogs();
    ChoiceList cats;
    DM->StrListFromCat(QStringLiteral("Select CatNum, CATNAME from CATALOG where EditableCat = 1"), cats, false);
    // Signals are blocked while refilling, so clear() and the new items do not fire
    // currentRowChanged and load a catalog.
    const QSignalBlocker block(Sprav_Cat_LB);
    Sprav_Cat_LB->clear();
    for (const ChoiceItem &c : cats) {
        auto *item = new QListWidgetItem(c.text, Sprav_Cat_LB);
        // The catalog number is kept in UserRole, and Sprav_Cat_LBClick reads it back as CatNum.
        item->setData(Qt::UserRole, c.id);
    }
}

void SpravPage::SpravTabHide()
{
    Sprav_gridExit();
    DM->RefreshCatalogs();
}

void SpravPage::Sprav_Cat_LBClick()
{
    QListWidgetItem *item = Sprav_Cat_LB->currentItem();
    if (!item) { return; }
    Dataset *ds = DM->Sprav_CATALOG_Q;
    // The dataset is brought out of editing before it is closed and reopened with the new CatNum.
    ds->checkBrowseMode();
    ds->close();
    const int catNum = item->data(Qt::UserRole).toInt();
    ds->setParam(QStringLiteral("CatNum"), catNum);
    // DM keeps the selected number in SpravInsertCatNum as well as in the query parameter.
    DM->SpravInsertCatNum = catNum;
    ds->open();
    // Fetching every row makes rowCount the full count; for example, catalog 5 with 12 rows puts
    // "5 12" on the status bar.
    ds->fetchAll();
    emit DM->statusMessage(QStringLiteral("%1 %2").arg(catNum).arg(ds->rowCount()));
    showView(Sprav_CatView);
}

void SpravPage::RzBitBtn11Click()
{
    showView(Sprav_MetroView);
    // The dataset is opened only the first time. Later clicks show whatever it already holds,
    // including rows still being edited.
    if (!DM->Sprav_Metro_Q->isOpen()) { DM->Sprav_Metro_Q->open(); }
}

void SpravPage::RzBitBtn12Click()
{
    showView(Sprav_SpecsView);
    if (!DM->Sprav_Specs_Q->isOpen()) { DM->Sprav_Specs_Q->open(); }
}

void SpravPage::Sprav_Users_btnClick()
{
    showView(Sprav_Users_View);
    if (!DM->Sprav_Users_Q->isOpen()) { DM->Sprav_Users_Q->open(); }
}

// Each list being edited saves its row; a refusal has been told (the table
// post-error box) and leaves the row in editing.
void SpravPage::Sprav_gridExit()
{
    for (DataGrid *g : {Sprav_SpecsView, Sprav_MetroView, Sprav_CatView, Sprav_Users_View}) {
        Dataset *ds = g->dataset();
        // Grids whose dataset is not editing are skipped. If the open cell editor cannot commit
        // its value, the row stays in editing and is not posted.
        if (!ds->isEditing()) { continue; }
        if (!g->commitOpenEditor()) { continue; }
        runGuarded([ds] {
            // Editing is checked again because committing the editor may have ended it. A refused
            // post is reported by the installed handler, and runGuarded lets the loop go on to the
            // next grid.
            if (ds->isEditing()) { ds->post(); }
        });
    }
}

// ---------------------------------------------------------------- restoring

bool SpravPage::eventFilter(QObject *watched, QEvent *event)
{
    // Each focus-in reloads the list, so rows restored since the last load drop out of it.
    if (event->type() == QEvent::FocusIn) {
        if (watched == Sprav_DelWorkers_CB || watched == Sprav_DelClients_CB) {
            auto *combo = static_cast<QComboBox *>(watched);
            runGuarded([this, combo] { loadRestoreChoices(combo); });
        }
    }
    // The event is always passed on and never consumed here.
    return QWidget::eventFilter(watched, event);
}

void SpravPage::loadRestoreChoices(QComboBox *combo)
{
    ChoiceList list;
    // Workers are listed by fio_short and clients by ShortName; only rows with isold = 1 are
    // included.
    DM->StrListFromCat(combo == Sprav_DelWorkers_CB ? QStringLiteral("Select ID, fio_short from workers w where w.isold = 1")
                                                    : QStringLiteral("Select ID, ShortName from Clietns c where c.isold = 1"),
                       list, false);
    FillCombo(combo, list);
    // Nothing is selected after loading, so a restore needs an explicit choice.
    combo->setCurrentIndex(-1);
}

void SpravPage::restore(QComboBox *combo, const QString &table)
{
    // No selection gives 0, which the check below turns into doing nothing. For example, choosing
    // worker 57 runs "UPDATE Workers SET ISOLD = 0 WHERE ID = 57".
    const qint64 id = combo->currentIndex() < 0 ? 0 : GetIntFromCombo(combo);
    if (id <= 0) { return; }
    DM->UpdateDBbySQL(QStringLiteral("UPDATE %1 SET ISOLD = 0 WHERE ID = %2").arg(table).arg(id));
    // The selection is cleared, and the restored row stays in the combo until its next focus-in
    // reload.
    combo->setCurrentIndex(-1);
}

void SpravPage::RzBitBtn1Click() { restore(Sprav_DelWorkers_CB, QStringLiteral("Workers")); }

void SpravPage::Sprav_RestoreClient_BtnClick() { restore(Sprav_DelClients_CB, QStringLiteral("CLIETNS")); }
