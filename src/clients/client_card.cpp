/*
 * Builds the client card and the map box, both bound to the client list. ClientCard lays out ten
 * rows, each with a number, a caption and a bound editor, and keeps pointers to the three editors
 * the dialog uses. ClientMapBox shows the MAP_IMG picture and loads a new picture from a file into
 * the current client. It also opens the stored bytes from a temporary file. The dialog calls
 * showMap whenever the current client changes; chooseMap calls it itself after loading a picture.
 */
#include "client_card.h"

#include "application.h"
#include "dbeditors.h"
#include "messages.h"
#include "tdm.h"
#include "widgethelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString MapField = QStringLiteral("MAP_IMG");

// The client under the list's cursor (0: none).
qint64 currentClient(const Dataset *clients)
{
    // A closed list or a list with no current row gives 0, which chooseMap treats as having no
    // client.
    if (!clients->isOpen() || clients->currentRow() < 0) { return 0; }
    return clients->intValue(QStringLiteral("ID"));
}

}   // namespace

ClientCard::ClientCard(Dataset *clients, QWidget *parent) : QGroupBox(QStringLiteral("Информация о клиенте: "), parent)
{
    auto *form = new QGridLayout(this);
    // Column 2, the editors, takes all the extra width, so the numbers and captions stay narrow.
    form->setColumnStretch(2, 1);
    // The rows of the card: the number in gray, the caption, the editor.
    struct Row
    {
        const char *label;
        const char *field;
    };
    const Row rows[] = {
        {"Полное наименование:", "CLIENTNAME"},
        {"Краткое наименование:", "SHORTNAME"},
        {"Фактический адрес:", "ADRESFACT"},
        {"Юридический адрес:", "ADRESJURE"},
        {"Телефон(ы) приемной:", "PHONE"},
        {"Факс(ы):", "FAX"},
        {"Сайт:", "SITE"},
        {"Прочая информация о клиенте (примечания):", "COMM"},
        {"ИНН:", "INN"},
        {"КПП:", "KPP"},
    };
    int r = 0;
    for (const Row &row : rows) {
        // Rows are numbered 1 to 10 from r + 1, in the order of the rows array.
        auto *num = new QLabel(QString::number(r + 1), this);
        num->setStyleSheet(QStringLiteral("color: gray;"));
        auto *label = new QLabel(QString::fromUtf8(row.label), this);
        label->setWordWrap(true);
        label->setMaximumWidth(190);
        QWidget *editor = nullptr;
        const QString field = QString::fromLatin1(row.field);
        // Only COMM gets a multi-line memo, 70 px high; every other field gets a one-line edit.
        if (field == QLatin1String("COMM")) {
            Comm_memo = new DbMemo(clients, field, this);
            Comm_memo->setFixedHeight(70);
            editor = Comm_memo;
        } else {
            auto *e = new DbLineEdit(clients, field, this);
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
        // The object name, for example "ADRESFACT_edt", is what the dialog's card printing looks
        // up with findChild.
        editor->setObjectName(field + QStringLiteral("_edt"));
        editor->setMinimumWidth(300);
        // Makes the caption's mnemonic or click move the focus to the field's editor.
        label->setBuddy(editor);
        NameFieldAfterCaption(editor, QString::fromUtf8(row.label));
        form->addWidget(num, r, 0, Qt::AlignTop);
        form->addWidget(label, r, 1, Qt::AlignTop);
        form->addWidget(editor, r, 2);
        ++r;
    }
}

ClientMapBox::ClientMapBox(Dataset *clients, QWidget *parent) : QGroupBox(parent), m_clients(clients)
{
    auto *mapGrid = new QGridLayout(this);
    ClientMap_Img = new ImageView(this);
    ClientMap_Img->setObjectName(QStringLiteral("ClientMap_Img"));
    ClientMap_Img->setAccessibleName(QStringLiteral("Карта проезда"));
    ClientMap_Img->setMinimumSize(260, 220);
    NoMap_lbl = new QLabel(QStringLiteral("нет карты"), this);
    NoMap_lbl->setAlignment(Qt::AlignCenter);
    NoMap_lbl->setStyleSheet(QStringLiteral("color: gray;"));
    WorkerFotoAdd_btn = new QPushButton(QStringLiteral("Выбрать..."), this);
    WorkerFotoAdd_btn->setAutoDefault(false);
    WorkerFotoAdd_btn->setAccessibleName(QStringLiteral("Выбрать карту"));
    mapGrid->addWidget(ClientMap_Img, 0, 0);
    // The picture and the label share cell (0,0); the label covers the picture only while showMap
    // finds no image.
    mapGrid->addWidget(NoMap_lbl, 0, 0);
    mapGrid->addWidget(WorkerFotoAdd_btn, 1, 0, Qt::AlignRight);
    connect(WorkerFotoAdd_btn, &QPushButton::clicked, this, &ClientMapBox::chooseMap);
    connect(ClientMap_Img, &ImageView::doubleClicked, this, &ClientMapBox::openMap);
}

void ClientMapBox::showMap()
{
    LoadImageFromBlob(m_clients, ClientMap_Img, MapField);
    // Visibility follows whether the load produced an image, so an empty or unreadable blob shows
    // "нет карты".
    NoMap_lbl->setVisible(!ClientMap_Img->hasImage());
}

void ClientMapBox::chooseMap()
{
    // No picture is chosen without a current client whose ID is positive.
    if (currentClient(m_clients) <= 0) { return; }
    const QString path = Msg::openPicture(window());
    QByteArray bytes;
    // A cancelled file dialog (empty path) or a file that cannot be read changes nothing.
    if (path.isEmpty() || !ReadPictureFile(path, bytes)) { return; }
    Dataset *cl = m_clients;
    if (cl->isEditing()) {
        // The card is already in edit, so the map joins that pending edit and is saved or
        // cancelled together with the card.
        cl->setValue(MapField, bytes);
    } else {
        // Saved at once; a refused save keeps the card in editing with the new map.
        cl->edit();
        cl->setValue(MapField, bytes);
        runGuarded([cl] { cl->post(); });
    }
    // The new bytes are shown whether or not the save went through.
    showMap();
}

void ClientMapBox::openMap()
{
    // Nothing opens without a current row or when MAP_IMG is null; an empty blob is skipped just
    // below.
    if (m_clients->currentRow() < 0 || m_clients->isNull(MapField)) { return; }
    const QByteArray bytes = m_clients->blob(MapField);
    if (bytes.isEmpty()) { return; }
    // The bytes go to the temporary path of the ClientMapFile kind, which the helper then opens.
    OpenTempImage(DM->tempFilePath(TDM::ClientMapFile), bytes);
}
