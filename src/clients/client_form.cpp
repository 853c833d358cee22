#include "client_form.h"

#include "clientdeps_form.h"
#include "cltaxes_form.h"
#include "datagrid.h"
#include "dbeditors.h"
#include "messages.h"
#include "posterrors.h"
#include "tdm.h"
#include "widgethelpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

std::function<void(qint64)> TClient_Frm::printClientCard;

namespace {

const QString CardCaption = QStringLiteral("Информация о клиенте: ");

void setTag(QPushButton *b, int tag) { b->setProperty("tag", tag); }
int tag(const QPushButton *b) { return b->property("tag").toInt(); }

} // namespace

TClient_Frm::TClient_Frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Client_Frm"));
    setWindowTitle(QStringLiteral("Форма выбора клиента, информация о клиенте"));
    setModal(true);
    installPostError(DM->ClientsList_Q, PostErrorKind::Card);
    buildUi();

    // The buttons follow the client list's state, whoever starts or ends an edit.
    connect(DM->ClientsList_Q, &Dataset::stateChanged, this, [this] { updateEditState(); });
    ClientChanger = new Changer(DM->ClientsList_Q, QStringLiteral("ID"), this);
    connect(ClientChanger, &Changer::changed, this, [this] { ClientChangerChange(); });

    // FormCreate
    DM->ClientsList_Q->open();
    ClientChanger->check();
    ClientChangerChange();
    updateEditState();
    setFixedSize(sizeHint().expandedTo(QSize(1040, 720)));
}

TClient_Frm::~TClient_Frm() = default;

void TClient_Frm::buildUi()
{
    Dataset *cl = DM->ClientsList_Q;
    auto *root = new QHBoxLayout(this);

    // Left: the client list.
    cxGrid1 = new DataGrid(cl, {ColumnDesc::text(QStringLiteral("Клиент (краткое)"), QStringLiteral("SHORTNAME"))}, this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setFilterRowVisible(true, QStringLiteral("Введите название клиента"));
    cxGrid1->setEmptyText(QStringLiteral("<Нет клиентов>"));
    cxGrid1->setWholeRowSelection(true);
    cxGrid1->setEditable(false);
    cxGrid1->setAppendAllowed(false);
    cxGrid1->setSortingAllowed(false);
    cxGrid1->setFixedWidth(230);
    cxGrid1->setPendingRowShown(false);
    cxGrid1->setAccessibleName(QStringLiteral("Клиент (краткое)"));
    connect(cxGrid1, &DataGrid::doubleClicked, this, [this] { cxGrid1DblClick(); });
    root->addWidget(cxGrid1);

    auto *right = new QVBoxLayout;
    root->addLayout(right, 1);

    // Top bar
    auto *bar = new QHBoxLayout;
    ClientAdd_Btn = new QPushButton(QStringLiteral("Новый клиент"), this);
    ClientEdit_Btn = new QPushButton(QStringLiteral("Редактировать"), this);
    ClientDel_Btn = new QPushButton(QStringLiteral("Удалить клиента"), this);
    Ok_Btn = new QPushButton(QStringLiteral("Выбрать"), this);
    RzBitBtn7 = new QPushButton(QStringLiteral("Отмена"), this);
    ClientAdd_Btn->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    Ok_Btn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    RzBitBtn7->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (QPushButton *b : {ClientAdd_Btn, ClientEdit_Btn, ClientDel_Btn, Ok_Btn, RzBitBtn7}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->insertStretch(3, 1);
    setTag(ClientEdit_Btn, 0);
    setTag(ClientDel_Btn, 0);
    connect(ClientAdd_Btn, &QPushButton::clicked, this, [this] { ClientAdd_BtnClick(); });
    connect(ClientEdit_Btn, &QPushButton::clicked, this, [this] { ClientEdit_BtnClick(); });
    connect(ClientDel_Btn, &QPushButton::clicked, this, [this] { ClientDel_BtnClick(); });
    connect(Ok_Btn, &QPushButton::clicked, this, [this] { Ok_BtnClick(); });
    connect(RzBitBtn7, &QPushButton::clicked, this, [this] { RzBitBtn7Click(); });
    right->addLayout(bar);

    ClientEditMode_lbl = new QLabel(QStringLiteral("Режим редактирования"), this);
    ClientEditMode_lbl->setStyleSheet(QStringLiteral("color: #B00000; font-weight: bold;"));
    // Its place stays reserved, so that the card does not move under the mouse.
    QSizePolicy keep = ClientEditMode_lbl->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ClientEditMode_lbl->setSizePolicy(keep);
    ClientEditMode_lbl->setVisible(false);
    right->addWidget(ClientEditMode_lbl);

    // Card and map side by side.
    auto *middle = new QHBoxLayout;
    right->addLayout(middle, 3);

    auto *card = new QGroupBox(CardCaption, this);
    auto *form = new QGridLayout(card);
    form->setColumnStretch(2, 1);
    struct Row { const char *label; const char *field; };
    const Row rows[] = {
        {"Полное наименование:", "CLIENTNAME"}, {"Краткое наименование:", "SHORTNAME"},
        {"Фактический адрес:", "ADRESFACT"},     {"Юридический адрес:", "ADRESJURE"},
        {"Телефон(ы) приемной:", "PHONE"},       {"Факс(ы):", "FAX"},
        {"Сайт:", "SITE"},                       {"Прочая информация о клиенте (примечания):", "COMM"},
        {"ИНН:", "INN"},                         {"КПП:", "KPP"},
    };
    int r = 0;
    for (const Row &row : rows) {
        auto *num = new QLabel(QString::number(r + 1), card);
        num->setStyleSheet(QStringLiteral("color: gray;"));
        auto *label = new QLabel(QString::fromUtf8(row.label), card);
        label->setWordWrap(true);
        label->setMaximumWidth(190);
        QWidget *editor = nullptr;
        const QString field = QString::fromLatin1(row.field);
        if (field == QLatin1String("COMM")) {
            Comm_memo = new DbMemo(cl, field, card);
            Comm_memo->setFixedHeight(70);
            editor = Comm_memo;
        } else {
            auto *e = new DbLineEdit(cl, field, card);
            if (field == QLatin1String("CLIENTNAME")) {
                ClientName_edt = e;
                QFont f = e->font();
                f.setBold(true);
                e->setFont(f);
            } else if (field == QLatin1String("SHORTNAME")) {
                ShortName_edt = e;
            }
            editor = e;
        }
        editor->setObjectName(field + QStringLiteral("_edt"));
        editor->setMinimumWidth(300);
        label->setBuddy(editor);
        NameFieldAfterCaption(editor, QString::fromUtf8(row.label));
        form->addWidget(num, r, 0, Qt::AlignTop);
        form->addWidget(label, r, 1, Qt::AlignTop);
        form->addWidget(editor, r, 2);
        ++r;
    }
    middle->addWidget(card, 3);

    // Map panel and the buttons under it.
    auto *mapSide = new QVBoxLayout;
    auto *mapBox = new QGroupBox(this);
    auto *mapGrid = new QGridLayout(mapBox);
    ClientMap_Img = new ImageView(mapBox);
    ClientMap_Img->setObjectName(QStringLiteral("ClientMap_Img"));
    ClientMap_Img->setAccessibleName(QStringLiteral("Карта проезда"));
    ClientMap_Img->setMinimumSize(260, 220);
    NoMap_lbl = new QLabel(QStringLiteral("нет карты"), mapBox);
    NoMap_lbl->setAlignment(Qt::AlignCenter);
    NoMap_lbl->setStyleSheet(QStringLiteral("color: gray;"));
    WorkerFotoAdd_btn = new QPushButton(QStringLiteral("Выбрать..."), mapBox);
    WorkerFotoAdd_btn->setAutoDefault(false);
    WorkerFotoAdd_btn->setAccessibleName(QStringLiteral("Выбрать карту"));
    mapGrid->addWidget(ClientMap_Img, 0, 0);
    mapGrid->addWidget(NoMap_lbl, 0, 0);
    mapGrid->addWidget(WorkerFotoAdd_btn, 1, 0, Qt::AlignRight);
    connect(WorkerFotoAdd_btn, &QPushButton::clicked, this, [this] { WorkerFotoAdd_btnClick(); });
    connect(ClientMap_Img, &ImageView::doubleClicked, this, [this] { ClientMap_ImgDblClick(); });
    mapSide->addWidget(mapBox, 1);

    Stavki_btn = new QPushButton(QStringLiteral("Ставки для клиента"), this);
    Deps_Btn = new QPushButton(QStringLiteral("Подразделения клиента"), this);
    RzBitBtn5 = new QPushButton(QStringLiteral("Печать карточки клиента"), this);
    for (QPushButton *b : {Stavki_btn, Deps_Btn, RzBitBtn5}) {
        b->setAutoDefault(false);
        mapSide->addWidget(b);
    }
    RzBitBtn5->setEnabled(static_cast<bool>(printClientCard));
    connect(Stavki_btn, &QPushButton::clicked, this, [this] { Stavki_btnClick(); });
    connect(Deps_Btn, &QPushButton::clicked, this, [this] { RzBitBtn4Click(); });
    connect(RzBitBtn5, &QPushButton::clicked, this, [this] { RzBitBtn5Click(); });
    middle->addLayout(mapSide, 2);

    // Contacts with their navigator.
    auto *contacts = new QGroupBox(QStringLiteral("Контактные лица: "), this);
    auto *cv = new QVBoxLayout(contacts);
    Dataset *cc = DM->ClientContact_Q;
    QList<ColumnDesc> cols = {
        ColumnDesc::text(QStringLiteral("Ф.И.О."), QStringLiteral("FIO")),
        ColumnDesc::text(QStringLiteral("Должность"), QStringLiteral("POST")),
        ColumnDesc::text(QStringLiteral("Телефоны"), QStringLiteral("PHONES")),
        ColumnDesc::text(QStringLiteral("EMAIL"), QStringLiteral("EMAIL")),
        ColumnDesc::text(QStringLiteral("Примечания"), QStringLiteral("COMMS")),
    };
    cols[0].width = 170;
    cols[1].width = 130;
    cols[2].width = 120;
    cols[3].width = 140;
    cols[4].editor = ColumnDesc::Memo;
    cxGrid2 = new DataGrid(cc, cols, contacts);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setAccessibleName(QStringLiteral("Контактные лица"));
    cxGrid2->setEmptyText(QStringLiteral("<Список контактов пуст>"));
    cxGrid2->setEditable(true);
    cxGrid2->setAppendAllowed(true);
    cxGrid2->setSortingAllowed(false);
    cxGrid2->setRowsGrowWithText(true);
    // A contact being typed is saved when the focus leaves the grid.
    cxGrid2->setSaveOnExit(DataGrid::SaveOnExit::EditOrInsert);
    connect(cxGrid2, &DataGrid::focusEntered, this, [this] { cxGrid2Enter(); });
    cv->addWidget(cxGrid2, 1);

    auto *nav = new QHBoxLayout;
    auto navButton = [&](QStyle::StandardPixmap pm, const QString &name) {
        auto *b = new QToolButton(contacts);
        b->setIcon(style()->standardIcon(pm));
        b->setToolTip(name);
        b->setAccessibleName(name);
        nav->addWidget(b);
        return b;
    };
    ContactAppend_btn = navButton(QStyle::SP_FileDialogNewFolder, QStringLiteral("Добавить"));
    ContactDelete_btn = navButton(QStyle::SP_TrashIcon, QStringLiteral("Удалить"));
    ContactPost_btn = navButton(QStyle::SP_DialogApplyButton, QStringLiteral("Сохранить"));
    ContactCancel_btn = navButton(QStyle::SP_DialogCancelButton, QStringLiteral("Отменить"));
    nav->addStretch(1);
    connect(ContactAppend_btn, &QToolButton::clicked, this, [this] { ContactAppend(); });
    connect(ContactDelete_btn, &QToolButton::clicked, this, [this] { ContactDelete(); });
    connect(ContactPost_btn, &QToolButton::clicked, this, [this] { ContactPost(); });
    connect(ContactCancel_btn, &QToolButton::clicked, this, [this] { ContactCancel(); });
    cv->addLayout(nav);
    right->addWidget(contacts, 2);
}

qint64 TClient_Frm::currentClientId() const { return ClientChanger ? ClientChanger->id() : 0; }

void TClient_Frm::updateEditState()
{
    Dataset *cl = DM->ClientsList_Q;
    const bool editing = cl->isEditing();
    ClientEdit_Btn->setText(editing ? QStringLiteral("Сохранить") : QStringLiteral("Редактировать"));
    ClientEdit_Btn->setIcon(style()->standardIcon(editing ? QStyle::SP_DialogSaveButton : QStyle::SP_FileDialogDetailedView));
    setTag(ClientEdit_Btn, editing ? 1 : 0);
    // The removal button reads "Удалить клиента" until the first edit ends,
    // "Удалить" after it.
    if (editing) { m_editSeen = true; }
    ClientDel_Btn->setText(editing ? QStringLiteral("Отменить")
                                   : (m_editSeen ? QStringLiteral("Удалить") : QStringLiteral("Удалить клиента")));
    ClientDel_Btn->setIcon(style()->standardIcon(editing ? QStyle::SP_DialogCancelButton : QStyle::SP_TrashIcon));
    setTag(ClientDel_Btn, editing ? 1 : 0);
    ClientEditMode_lbl->setVisible(editing);
    // No contact can be typed before its client is stored.
    const bool stored = cl->state() != Dataset::Insert;
    cxGrid2->setEditable(stored);
    cxGrid2->setAppendAllowed(stored);
}

void TClient_Frm::showMap()
{
    LoadImageFromBlob(DM->ClientsList_Q, ClientMap_Img, QStringLiteral("MAP_IMG"));
    NoMap_lbl->setVisible(!ClientMap_Img->hasImage());
}

void TClient_Frm::ClientChangerChange()
{
    showMap();
    Dataset *cc = DM->ClientContact_Q;
    if (ClientChanger->isEmpty()) {
        if (cc->isEditing()) { cc->checkBrowseMode(); }
        cc->close();
        return;
    }
    // The contact keeps the client it was started for.
    if (cc->isEditing()) { cc->checkBrowseMode(); }
    cc->close();
    cc->setSelectSql(QStringLiteral("Select * from CLIENT_CONTACTS where CLIENT_ID = ") + ClientChanger->text());
    cc->open();
}

void TClient_Frm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        if (parentWidget()) { move(parentWidget()->window()->geometry().center() - rect().center()); }
        FormShow();
    }
}

void TClient_Frm::FormShow()
{
    if (AddAtStart == 1) { ClientAdd_BtnClick(); }
}

void TClient_Frm::ClientAdd_BtnClick()
{
    Dataset *cl = DM->ClientsList_Q;
    if (cl->isEditing()) {
        Msg::plain(QStringLiteral("Закончите редактирование текущего клиента"));
        return;
    }
    cl->open();
    cl->append();
    ClientName_edt->setFocus();
}

void TClient_Frm::ClientEdit_BtnClick()
{
    Dataset *cl = DM->ClientsList_Q;
    if (tag(ClientEdit_Btn) == 0) {
        if (currentClientId() <= 0 || cl->isEditing()) { return; }
        cl->edit();
        ClientName_edt->setFocus();
        return;
    }
    // The card's editors hand over what is typed when they lose the focus.
    ClientEdit_Btn->setFocus();
    try {
        cl->post();
    } catch (const AbortAction &) {
        return;   // refused: the box is shown, the card stays in editing
    }
}

void TClient_Frm::ClientDel_BtnClick()
{
    Dataset *cl = DM->ClientsList_Q;
    if (tag(ClientDel_Btn) == 1) {
        cl->cancel();
        return;
    }
    if (DM->CurrentUser.Role != Roles::Director) {
        Msg::plain(QStringLiteral("У Вас нет прав удалять клиентов!"));
        return;
    }
    if (currentClientId() <= 0) { return; }
    const QString question = QStringLiteral("Вы действительно хотите удалить данного клиента?") + QLatin1Char('\n')
        + QStringLiteral("(Данный клиент не будет отобржаться для выбора") + QLatin1Char('\n')
        + QStringLiteral(" и его данные станут недоступной к просмотру)");
    if (!Msg::ask(QStringLiteral("Подтвердите удаление"), question, Msg::Icon::Warning)) { return; }
    cl->edit();
    cl->setValue(QStringLiteral("ISOLD"), QVariant(qint64(1)));
    try {
        cl->post();
    } catch (const AbortAction &) {
        return;
    }
    cl->close();
    cl->open();
}

void TClient_Frm::Ok_BtnClick() { accept(); }

void TClient_Frm::RzBitBtn7Click() { reject(); }

void TClient_Frm::cxGrid1DblClick()
{
    if (!ShortName_edt->text().isEmpty()) { accept(); }
}

bool TClient_Frm::cxGrid2Enter() { return storeNewClient(); }

bool TClient_Frm::storeNewClient()
{
    Dataset *cl = DM->ClientsList_Q;
    if (cl->state() != Dataset::Insert) { return true; }
    try {
        cl->post();
    } catch (const AbortAction &) {
        // The client is not stored: back to the card, nothing of it can be typed.
        ClientName_edt->setFocus();
        return false;
    }
    return true;
}

void TClient_Frm::ContactAppend()
{
    cxGrid2->view()->setFocus();
    if (!cxGrid2Enter() || currentClientId() <= 0) { return; }
    Dataset *cc = DM->ClientContact_Q;
    if (!cc->isOpen()) { return; }
    cc->append();
    cxGrid2->showCurrentRow();
}

void TClient_Frm::ContactDelete()
{
    Dataset *cc = DM->ClientContact_Q;
    if (!cc->isOpen() || cc->currentRow() < 0) { return; }
    if (cc->state() == Dataset::Insert) {
        cc->cancel();
        return;
    }
    if (!Msg::ask(QStringLiteral("Подтвердите удаление"), QStringLiteral("Удалить запись?"))) { return; }
    cc->deleteRow();
}

void TClient_Frm::ContactPost()
{
    Dataset *cc = DM->ClientContact_Q;
    if (cc->isEditing()) { cc->post(); }
}

void TClient_Frm::ContactCancel() { DM->ClientContact_Q->cancel(); }

void TClient_Frm::WorkerFotoAdd_btnClick()
{
    if (currentClientId() <= 0) { return; }
    const QString path = Msg::openPicture(this);
    QByteArray bytes;
    if (path.isEmpty() || !ReadPictureFile(path, bytes)) { return; }
    Dataset *cl = DM->ClientsList_Q;
    if (cl->isEditing()) {
        cl->setValue(QStringLiteral("MAP_IMG"), bytes);
    } else {
        cl->edit();
        cl->setValue(QStringLiteral("MAP_IMG"), bytes);
        try {
            cl->post();
        } catch (const AbortAction &) {
            showMap();
            return;
        }
    }
    showMap();
}

void TClient_Frm::ClientMap_ImgDblClick()
{
    Dataset *cl = DM->ClientsList_Q;
    if (cl->currentRow() < 0 || cl->isNull(QStringLiteral("MAP_IMG"))) { return; }
    const QByteArray bytes = cl->blob(QStringLiteral("MAP_IMG"));
    if (bytes.isEmpty()) { return; }
    OpenTempImage(DM->tempFilePath(TDM::ClientMapFile), bytes);
}

void TClient_Frm::Stavki_btnClick()
{
    const qint64 id = currentClientId();
    if (id <= 0) {
        Msg::info(QStringLiteral("Информация"), QStringLiteral("Не выбран клиент для редактирования ставок."));
        return;
    }
    // Rates refer to a stored client: a new one is saved first.
    if (!storeNewClient()) { return; }
    TClTaxes_Frm dlg(this);
    dlg.ISOrderForm = 0;
    TClTaxes_Frm::openForClient(id);
    dlg.move(QCursor::pos() - QPoint(500, 0));
    dlg.exec();
}

void TClient_Frm::RzBitBtn4Click()
{
    const qint64 id = currentClientId();
    if (id <= 0) {
        Msg::plain(QStringLiteral("Не выбран клиент."));
        return;
    }
    // Departments refer to a stored client: a new one is saved first.
    if (!storeNewClient()) { return; }
    TClientDeps_frm::openForClient(id);
    TClientDeps_frm dlg(this);
    dlg.setClient(id, DM->ClientsList_Q->text(QStringLiteral("CLIENTNAME")));
    dlg.exec();
}

void TClient_Frm::RzBitBtn5Click()
{
    if (printClientCard && currentClientId() > 0) { printClientCard(currentClientId()); }
}

bool TClient_Frm::resolvePendingEdits(bool chosen)
{
    Dataset *cc = DM->ClientContact_Q;
    Dataset *cl = DM->ClientsList_Q;
    try {
        if (!cxGrid2->commitOpenEditor()) { return false; }
        if (cc->isEditing()) { cc->checkBrowseMode(); }
        // Contacts saved while moving in their list are made durable too.
        if (!cl->isEditing() && DM->ClientTr->hasPendingWrites()) { DM->ClientTr->commitRetaining(); }
        if (cl->isEditing()) {
            // Editors hand over what is typed when they lose the focus.
            if (QWidget *f = focusWidget()) { f->clearFocus(); }
            bool save = chosen;
            if (!chosen && cl->isModified()) {
                save = Msg::ask(QStringLiteral("Подтвердите сохранение"), QStringLiteral("Сохранить изменения клиента?"));
            }
            if (save && cl->isModified()) {
                cl->post();
            } else {
                cl->cancel();
            }
        }
    } catch (const AbortAction &) {
        return false;
    } catch (const DbError &e) {
        Msg::standardError(e.message());
        return false;
    }
    return true;
}

void TClient_Frm::done(int r)
{
    if (!resolvePendingEdits(r == QDialog::Accepted)) { return; }
    QDialog::done(r);
}

void TClient_Frm::keyPressEvent(QKeyEvent *e)
{
    // Escape while a contact is being typed drops that row, not the dialog.
    if (e->key() == Qt::Key_Escape && DM->ClientContact_Q->isEditing()) {
        DM->ClientContact_Q->cancel();
        return;
    }
    QDialog::keyPressEvent(e);
}
