/*
 * Runs the contacts box: a five-column DataGrid over the contacts dataset, a four-button
 * navigator, and a link to the state of the client list. The dialog drives it by calling
 * showClient when the current client changes and saveOpen before it closes. clientStored is the
 * dialog's hook for posting a new client first. followClientState runs on every state change of
 * the client list, and once at construction so the grid starts in the right mode.
 */
#include "client_contacts.h"

#include "application.h"
#include "datagrid.h"
#include "messages.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

ClientContacts::ClientContacts(Dataset *contacts, Dataset *clients, QWidget *parent)
    : QGroupBox(QStringLiteral("Контактные лица: "), parent), m_contacts(contacts), m_clients(clients)
{
    auto *cv = new QVBoxLayout(this);
    QList<ColumnDesc> cols = {
        ColumnDesc::text(QStringLiteral("Ф.И.О."), QStringLiteral("FIO")),
        ColumnDesc::text(QStringLiteral("Должность"), QStringLiteral("POST")),
        ColumnDesc::text(QStringLiteral("Телефоны"), QStringLiteral("PHONES")),
        ColumnDesc::text(QStringLiteral("EMAIL"), QStringLiteral("EMAIL")),
        ColumnDesc::text(QStringLiteral("Примечания"), QStringLiteral("COMMS")),
    };
    // Fixed widths for the first four columns; the notes column instead gets a memo editor for
    // long text.
    cols[0].width = 170;
    cols[1].width = 130;
    cols[2].width = 120;
    cols[3].width = 140;
    cols[4].editor = ColumnDesc::Memo;
    cxGrid2 = new DataGrid(contacts, cols, this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setAccessibleName(QStringLiteral("Контактные лица"));
    cxGrid2->setEmptyText(QStringLiteral("<Список контактов пуст>"));
    cxGrid2->setEditable(true);
    cxGrid2->setAppendAllowed(true);
    cxGrid2->setSortingAllowed(false);
    cxGrid2->setRowsGrowWithText(true);
    // A contact being typed is saved when the focus leaves the grid.
    cxGrid2->setSaveOnExit(DataGrid::SaveOnExit::EditOrInsert);
    // Entering the grid asks the dialog to store a new client. The result is not needed here,
    // because the grid stays read-only while the client is new.
    connect(cxGrid2, &DataGrid::focusEntered, this, [this] {
        if (clientStored) { clientStored(); }
    });
    cv->addWidget(cxGrid2, 1);

    auto *nav = new QHBoxLayout;
    // Builds a tool button with a standard icon whose tooltip and accessible name share one text,
    // and appends it to the navigator row in call order.
    auto navButton = [&](QStyle::StandardPixmap pm, const QString &name) {
        auto *b = new QToolButton(this);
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
    connect(ContactAppend_btn, &QToolButton::clicked, this, &ClientContacts::append);
    connect(ContactDelete_btn, &QToolButton::clicked, this, &ClientContacts::remove);
    connect(ContactPost_btn, &QToolButton::clicked, this, &ClientContacts::post);
    connect(ContactCancel_btn, &QToolButton::clicked, this, &ClientContacts::cancel);
    cv->addLayout(nav);

    connect(clients, &Dataset::stateChanged, this, &ClientContacts::followClientState);
    // Called once so that the grid matches the client list's state before any change is signalled.
    followClientState();
}

void ClientContacts::followClientState()
{
    // No contact can be typed before its client is stored.
    const bool stored = m_clients->state() != Dataset::Insert;
    // Example: while the client list is in Insert, the grid turns read-only and refuses appends;
    // after the client is posted or cancelled, both are allowed again.
    cxGrid2->setEditable(stored);
    cxGrid2->setAppendAllowed(stored);
}

void ClientContacts::showClient(const QString &clientId)
{
    // The contact keeps the client it was started for.
    if (m_contacts->isEditing()) { m_contacts->checkBrowseMode(); }
    // The list is closed in every case, so an empty clientId leaves the grid empty.
    m_contacts->close();
    if (clientId.isEmpty()) { return; }
    // The select filters CLIENT_ID by the ID text exactly as the caller passes it.
    m_contacts->setSelectSql(QStringLiteral("Select * from CLIENT_CONTACTS where CLIENT_ID = ") + clientId);
    m_contacts->open();
}

bool ClientContacts::saveOpen()
{
    // A cell editor whose text cannot be committed stops here, before any row is posted.
    if (!cxGrid2->commitOpenEditor()) { return false; }
    // When no row is being typed the result is true at once; otherwise it is whether the guarded
    // post went through.
    return !m_contacts->isEditing() || runGuarded([this] { m_contacts->checkBrowseMode(); });
}

void ClientContacts::append()
{
    // Focus goes to the grid first. Then a new client is stored through clientStored, and a
    // refusal stops the append.
    cxGrid2->view()->setFocus();
    if (clientStored && !clientStored()) { return; }
    // Also guards the case where clientStored is unset: there must be a current client with a
    // positive ID.
    if (!m_clients->isOpen() || m_clients->currentRow() < 0 || m_clients->intValue(QStringLiteral("ID")) <= 0) { return; }
    if (!m_contacts->isOpen()) { return; }
    m_contacts->append();
    cxGrid2->showCurrentRow();
}

void ClientContacts::remove()
{
    if (!m_contacts->isOpen() || m_contacts->currentRow() < 0) { return; }
    // A row that was never stored is simply dropped, without a question.
    if (m_contacts->state() == Dataset::Insert) {
        m_contacts->cancel();
        return;
    }
    if (!Msg::ask(QStringLiteral("Подтвердите удаление"), QStringLiteral("Удалить запись?"))) { return; }
    m_contacts->deleteRow();
}

void ClientContacts::post()
{
    // Posts only when a row is being edited, so the button does nothing in browse mode.
    if (m_contacts->isEditing()) { m_contacts->post(); }
}

void ClientContacts::cancel() { m_contacts->cancel(); }
