#pragma once

#include <QGroupBox>
#include <functional>

class DataGrid;
class Dataset;
class QToolButton;

// "Контактные лица: " of the current client: a grid over the contacts, in
// which rows are typed and appended, and a navigator with Append, Delete
// (after a question), Post and Cancel. No contact can be typed before its
// client is stored: the grid is read-only while the client is new, and
// entering it or appending first asks `clientStored`.
class ClientContacts : public QGroupBox
{
    Q_OBJECT
public:
    ClientContacts(Dataset *contacts, Dataset *clients, QWidget *parent = nullptr);

    // Stores a client being added before its contacts are touched; false
    // when that is refused. Set by the dialog.
    std::function<bool()> clientStored;

    // Lists the contacts of this client (the text of its ID; empty: none),
    // saving a contact still being typed first.
    void showClient(const QString &clientId);
    // Saves what is still open: a cell editor's text and the row being
    // typed. False, with the row kept, when that is refused.
    bool saveOpen();

    // The navigator.
    void append();
    void remove();
    void post();
    void cancel();

    DataGrid *cxGrid2 = nullptr;
    QToolButton *ContactAppend_btn = nullptr, *ContactDelete_btn = nullptr, *ContactPost_btn = nullptr,
                *ContactCancel_btn = nullptr;

private:
    void followClientState();
    Dataset *m_contacts;
    Dataset *m_clients;
};
