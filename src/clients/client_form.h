#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class Changer;
class ClientCard;
class ClientContacts;
class ClientMapBox;
class DataGrid;
class EditButtons;

// The client register and card: lists the clients not removed, edits the
// card, its contacts and map, opens the rates and departments, and returns
// the chosen client (OK) as the current row of ClientsList_Q. It joins the
// list, the card (ClientCard, ClientMapBox) and the contacts (ClientContacts).
//
// Closing with the card in editing: "Выбрать" (OK) saves the card; the close
// box and "Отмена" ask whether to save it (Yes saves, No drops the edit). A
// save the server refuses keeps the dialog open with the input. A contact
// still being typed is saved before the dialog closes.
class TClient_Frm : public QDialog
{
    Q_OBJECT
public:
    explicit TClient_Frm(QWidget *parent = nullptr);
    ~TClient_Frm() override;

    // Set to 1 by the opener: the dialog starts a new client when shown.
    quint8 AddAtStart = 0;

    // Handlers
    void FormShow();
    void ClientChangerChange();
    void ClientAdd_BtnClick();
    void ClientEdit_BtnClick();
    void ClientDel_BtnClick();
    void Ok_BtnClick();
    void RzBitBtn7Click();
    void cxGrid1DblClick();
    // Entering the contacts grid; false when a new client could not be saved.
    bool cxGrid2Enter();
    void WorkerFotoAdd_btnClick();
    void ClientMap_ImgDblClick();
    void Stavki_btnClick();
    void RzBitBtn4Click();
    void RzBitBtn5Click();

    // Widgets
    DataGrid *cxGrid1 = nullptr;   // clients
    Changer *ClientChanger = nullptr;
    EditButtons *EditingButtons = nullptr;
    QPushButton *ClientAdd_Btn = nullptr, *ClientEdit_Btn = nullptr, *ClientDel_Btn = nullptr, *Ok_Btn = nullptr,
                *RzBitBtn7 = nullptr;
    QLabel *ClientEditMode_lbl = nullptr;
    ClientCard *Card = nullptr;
    ClientMapBox *Map = nullptr;
    ClientContacts *Contacts = nullptr;
    QPushButton *Stavki_btn = nullptr, *Deps_Btn = nullptr, *RzBitBtn5 = nullptr;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void buildUi();
    qint64 currentClientId() const;
    // "Удалить клиента": removes the current client after the question (directors only).
    void removeClient();
    // Saves what is pending before the dialog closes; false keeps it open.
    bool resolvePendingEdits(bool chosen);
    // Saves a client being added (its contacts, rates and departments refer
    // to it); false, with the focus on the card, when that is refused.
    bool storeNewClient();

    bool m_shown = false;
};
