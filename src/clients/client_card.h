#pragma once

#include <QGroupBox>

class Dataset;
class DbLineEdit;
class DbMemo;
class ImageView;
class QLabel;
class QPushButton;

// The card of the client under the list's cursor: the ten numbered fields
// of "Информация о клиенте: ", bound to the client list. Editing starts only
// through the dialog's buttons.
class ClientCard : public QGroupBox
{
    Q_OBJECT
public:
    ClientCard(Dataset *clients, QWidget *parent = nullptr);

    DbLineEdit *ClientName_edt = nullptr;   // row 1, the full name, bold
    DbLineEdit *ShortName_edt = nullptr;    // row 2, the short name
    DbMemo *Comm_memo = nullptr;            // row 8, the notes, several lines
};

// The client's map (the JPEG of MAP_IMG): the picture, "нет карты" without
// one, and "Выбрать..." to load another, which is saved at once unless the
// card is being edited (then it is saved with the card).
class ClientMapBox : public QGroupBox
{
    Q_OBJECT
public:
    ClientMapBox(Dataset *clients, QWidget *parent = nullptr);

    // Shows the current client's map, or "нет карты".
    void showMap();
    // "Выбрать...": a picture file for the current client.
    void chooseMap();
    // A double click on the map: opens it in the desktop's viewer.
    void openMap();

    ImageView *ClientMap_Img = nullptr;
    QLabel *NoMap_lbl = nullptr;
    QPushButton *WorkerFotoAdd_btn = nullptr;

private:
    Dataset *m_clients;
};
