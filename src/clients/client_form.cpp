/*
 * Runs the modal client chooser: the client list on the left, and on the right the editing
 * buttons, the card, the map, the contacts, and buttons for rates, departments and printing. A
 * Changer on the list's ID calls ClientChangerChange whenever the current client changes, which
 * refreshes the map and reloads the contacts. A new client is posted through storeNewClient before
 * anything that refers to it, such as contacts, rates or departments. Every close goes through
 * done, which saves open contact edits, then saves or cancels the client's edit, and keeps the
 * dialog open when a save is refused.
 */
#include "client_form.h"

#include "application.h"
#include "client_card.h"
#include "client_contacts.h"
#include "clientdeps_form.h"
#include "cltaxes_form.h"
#include "datagrid.h"
#include "dbeditors.h"
#include "documents.h"
#include "editbuttons.h"
#include "messages.h"
#include "posterrors.h"
#include "tdm.h"
#include "widgethelpers.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TClient_Frm::TClient_Frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Client_Frm"));
    setWindowTitle(QStringLiteral("Форма выбора клиента, информация о клиенте"));
    setModal(true);
    installPostError(DM->ClientsList_Q, PostErrorKind::Card);
    buildUi();

    ClientChanger = new Changer(DM->ClientsList_Q, QStringLiteral("ID"), this);
    connect(ClientChanger, &Changer::changed, this, [this] { ClientChangerChange(); });

    // The list is open whenever the dialog is (a no-op when the opener opened it).
    DM->ClientsList_Q->open();
    ClientChanger->check();
    // Called directly after check, so the map and the contacts show the first client even when no
    // change is signalled.
    ClientChangerChange();
    // The size is at least 1040×720, and larger when the layout asks for more.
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

    // Top bar: the card's editing buttons, then "Выбрать" and "Отмена".
    ClientEditMode_lbl = new QLabel(QStringLiteral("Режим редактирования"), this);
    EditButtons::Texts texts;
    texts.add = QStringLiteral("Новый клиент");
    texts.busy = QStringLiteral("Закончите редактирование текущего клиента");
    texts.remove = QStringLiteral("Удалить");
    texts.removeBeforeFirstEdit = QStringLiteral("Удалить клиента");
    EditingButtons = new EditButtons(cl, texts, this, ClientEditMode_lbl);
    ClientAdd_Btn = EditingButtons->addButton();
    ClientEdit_Btn = EditingButtons->editButton();
    ClientDel_Btn = EditingButtons->removeButton();
    Ok_Btn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Выбрать"), this);
    RzBitBtn7 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Отмена"), this);
    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {ClientAdd_Btn, ClientEdit_Btn, ClientDel_Btn, Ok_Btn, RzBitBtn7}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    // Index 3 lies after the three editing buttons, so the stretch pushes "Выбрать" and "Отмена"
    // to the right end.
    bar->insertStretch(3, 1);
    connect(Ok_Btn, &QPushButton::clicked, this, [this] { Ok_BtnClick(); });
    connect(RzBitBtn7, &QPushButton::clicked, this, [this] { RzBitBtn7Click(); });
    right->addLayout(bar);

    ClientEditMode_lbl->setStyleSheet(QStringLiteral("color: #B00000; font-weight: bold;"));
    // Its place stays reserved, so that the card does not move under the mouse.
    QSizePolicy keep = ClientEditMode_lbl->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ClientEditMode_lbl->setSizePolicy(keep);
    right->addWidget(ClientEditMode_lbl);

    // Card and map side by side; the buttons of the client's other lists under the map.
    auto *middle = new QHBoxLayout;
    // Stretch factors give the card and map row 3 parts against the contacts' 2.
    right->addLayout(middle, 3);
    Card = new ClientCard(cl, this);
    middle->addWidget(Card, 3);

    auto *mapSide = new QVBoxLayout;
    Map = new ClientMapBox(cl, this);
    mapSide->addWidget(Map, 1);
    Stavki_btn = new QPushButton(QStringLiteral("Ставки для клиента"), this);
    Deps_Btn = new QPushButton(QStringLiteral("Подразделения клиента"), this);
    RzBitBtn5 = new QPushButton(QStringLiteral("Печать карточки клиента"), this);
    for (QPushButton *b : {Stavki_btn, Deps_Btn, RzBitBtn5}) {
        b->setAutoDefault(false);
        mapSide->addWidget(b);
    }
    connect(Stavki_btn, &QPushButton::clicked, this, [this] { Stavki_btnClick(); });
    connect(Deps_Btn, &QPushButton::clicked, this, [this] { RzBitBtn4Click(); });
    connect(RzBitBtn5, &QPushButton::clicked, this, [this] { RzBitBtn5Click(); });
    middle->addLayout(mapSide, 2);

    // Contacts with their navigator.
    Contacts = new ClientContacts(DM->ClientContact_Q, cl, this);
    // The contacts box stores a new client through this dialog's storeNewClient before any contact
    // is typed.
    Contacts->clientStored = [this] { return cxGrid2Enter(); };
    right->addWidget(Contacts, 2);

    EditButtons::Actions actions;
    actions.added = [this] { Card->ClientName_edt->setFocus(); };
    // Editing is offered only for a stored client (ID > 0) that is not already being edited.
    actions.canEdit = [this, cl] { return currentClientId() > 0 && !cl->isEditing(); };
    actions.editing = [this] { Card->ClientName_edt->setFocus(); };
    actions.remove = [this] { removeClient(); };
    EditingButtons->setActions(actions);
}

// Gives 0 until the Changer exists; buildUi runs before it is created, so callbacks that run that
// early see no client.
qint64 TClient_Frm::currentClientId() const { return ClientChanger ? ClientChanger->id() : 0; }

void TClient_Frm::ClientChangerChange()
{
    Map->showMap();
    Contacts->showClient(ClientChanger->isEmpty() ? QString() : ClientChanger->text());
}

void TClient_Frm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // m_shown makes the centering and FormShow happen on the first show only, not after a later
    // hide and show.
    if (!m_shown) {
        m_shown = true;
        // Centers the dialog on the parent's top-level window.
        if (parentWidget()) { move(parentWidget()->window()->geometry().center() - rect().center()); }
        FormShow();
    }
}

void TClient_Frm::FormShow()
{
    // When AddAtStart is 1, the dialog opens with a new client already started.
    if (AddAtStart == 1) { ClientAdd_BtnClick(); }
}

void TClient_Frm::ClientAdd_BtnClick() { EditingButtons->add(); }

void TClient_Frm::ClientEdit_BtnClick() { EditingButtons->editOrSave(); }

void TClient_Frm::ClientDel_BtnClick() { EditingButtons->removeOrCancel(); }

void TClient_Frm::removeClient()
{
    Dataset *cl = DM->ClientsList_Q;
    // Only a director may remove a client; any other role gets a message and nothing changes.
    if (DM->CurrentUser.Role != Roles::Director) {
        Msg::plain(QStringLiteral("У Вас нет прав удалять клиентов!"));
        return;
    }
    if (currentClientId() <= 0) { return; }
    const QString question = QStringLiteral("Вы действительно хотите удалить данного клиента?") + QLatin1Char('\n')
                             + QStringLiteral("(Данный клиент не будет отобржаться для выбора") + QLatin1Char('\n')
                             + QStringLiteral(" и его данные станут недоступной к просмотру)");
    if (!Msg::ask(QStringLiteral("Подтвердите удаление"), question, Msg::Icon::Warning)) { return; }
    // The client is not deleted but marked with ISOLD = 1; closing and reopening then reloads the
    // list.
    cl->edit();
    cl->setValue(QStringLiteral("ISOLD"), QVariant(qint64(1)));
    cl->post();   // a refusal has told the user and ends the action here
    cl->close();
    cl->open();
}

void TClient_Frm::Ok_BtnClick() { accept(); }

void TClient_Frm::RzBitBtn7Click() { reject(); }

void TClient_Frm::cxGrid1DblClick()
{
    // A double click chooses only when the card shows a short name, so an empty row does not close
    // the dialog.
    if (!Card->ShortName_edt->text().isEmpty()) { accept(); }
}

bool TClient_Frm::cxGrid2Enter() { return storeNewClient(); }

bool TClient_Frm::storeNewClient()
{
    Dataset *cl = DM->ClientsList_Q;
    // A client already stored, even one being edited, passes without a post.
    if (cl->state() != Dataset::Insert) { return true; }
    if (!runGuarded([cl] { cl->post(); })) {
        // The client is not stored: back to the card, nothing of it can be typed.
        Card->ClientName_edt->setFocus();
        return false;
    }
    return true;
}

void TClient_Frm::WorkerFotoAdd_btnClick() { Map->chooseMap(); }

void TClient_Frm::ClientMap_ImgDblClick() { Map->openMap(); }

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
    // The static openForClient(id) runs before exec; the dialog is placed 500 px to the left of
    // the mouse.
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
    // The static openForClient(id) runs before the dialog is built; setClient then passes the ID
    // and the full name for the dialog to show.
    TClientDeps_frm::openForClient(id);
    TClientDeps_frm dlg(this);
    dlg.setClient(id, DM->ClientsList_Q->text(QStringLiteral("CLIENTNAME")));
    dlg.exec();
}

void TClient_Frm::RzBitBtn5Click()
{
    if (ClientChanger->isEmpty()) { return; }
    // The card as the dialog shows it now, an edit not yet saved included.
    runGuarded([this] {
        // Finds the address editor by the object name ClientCard gave it; if it is missing, the
        // address is printed empty.
        auto *adres = Card->findChild<QLineEdit *>(QStringLiteral("ADRESFACT_edt"));
        const QString file =
            Documents::printClientCard(DM->PRGDIR, Card->ClientName_edt->text(), adres ? adres->text() : QString(),
                                       Card->Comm_memo->toPlainText(), Map->ClientMap_Img->image().toImage());
        // The saved file's path is reported in the status bar with the platform's separators.
        emit DM->statusMessage(QStringLiteral("Сохранен файл: ") + QDir::toNativeSeparators(file));
    });
}

bool TClient_Frm::resolvePendingEdits(bool chosen)
{
    // The contacts first: a cell editor still open, a contact being typed.
    if (!Contacts->saveOpen()) { return false; }
    Dataset *cl = DM->ClientsList_Q;
    return runGuarded([&] {
        // Contacts saved while moving in their list are made durable too.
        if (!cl->isEditing() && DM->ClientTr->hasPendingWrites()) { DM->ClientTr->commitRetaining(); }
        if (!cl->isEditing()) { return; }
        // Editors hand over what is typed when they lose the focus.
        if (QWidget *f = focusWidget()) { f->clearFocus(); }
        // Example: "Выбрать" (chosen) saves a modified client without asking; "Отмена" or Escape
        // asks first, and "no" cancels. An edit with no changes is cancelled either way.
        bool save = chosen;
        if (!chosen && cl->isModified()) {
            save = Msg::ask(QStringLiteral("Подтвердите сохранение"), QStringLiteral("Сохранить изменения клиента?"));
        }
        if (save && cl->isModified()) {
            cl->post();
        } else {
            cl->cancel();
        }
    });
}

void TClient_Frm::done(int r)
{
    // A refused save keeps the dialog open. Accept, reject and Escape all end here, so none of
    // them can close it with edits still pending.
    if (!resolvePendingEdits(r == QDialog::Accepted)) { return; }
    QDialog::done(r);
}

void TClient_Frm::keyPressEvent(QKeyEvent *e)
{
    // Escape while a contact is being typed drops that row, not the dialog.
    if (e->key() == Qt::Key_Escape && DM->ClientContact_Q->isEditing()) {
        Contacts->cancel();
        return;
    }
    QDialog::keyPressEvent(e);
}
