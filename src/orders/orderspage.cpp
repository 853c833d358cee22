#include "orderspage.h"

#include "client_form.h"
#include "tdm.h"
#include "widgethelpers.h"

#include <QCollator>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

OrdersPage::OrdersPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OrdersTab"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF5, 0xF4, 0xCD));
    setPalette(pal);

    auto *grid = new QGridLayout(this);
    grid->setColumnMinimumWidth(0, 230);
    grid->setColumnStretch(1, 55);
    grid->setColumnStretch(2, 45);
    grid->setColumnMinimumWidth(3, 250);

    // Orders of the chosen client: not built yet.
    auto *orders = new QGroupBox(QStringLiteral("Заказы выбранного клиента"), this);
    orders->setFixedWidth(230);
    auto *ol = new QVBoxLayout(orders);
    auto *note = new QLabel(QStringLiteral("Заказы, их пункты, работы и детализации будут добавлены в следующей версии программы."),
                            orders);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: gray;"));
    ol->addWidget(note);
    ol->addStretch(1);
    grid->addWidget(orders, 0, 0);

    // Client choice.
    auto *choice = new QGroupBox(QStringLiteral("Выбор клиента для формирования заказа"), this);
    auto *cl = new QGridLayout(choice);
    Men_Client_CB = new QComboBox(choice);
    Men_Client_CB->setObjectName(QStringLiteral("Men_Client_CB"));
    Men_Client_CB->setPlaceholderText(QStringLiteral("Клиент..."));
    Men_Client_CB->setAccessibleName(QStringLiteral("Клиент"));
    QFont bold = Men_Client_CB->font();
    bold.setBold(true);
    Men_Client_CB->setFont(bold);
    Men_Client_CB->setMinimumWidth(260);
    Men_Client_CB->installEventFilter(this);
    connect(Men_Client_CB, &QComboBox::currentIndexChanged, this, [this] { Men_Client_CBChange(); });

    auto pictureButton = [&](QStyle::StandardPixmap pm, const QString &name) {
        auto *b = new QToolButton(choice);
        b->setIcon(style()->standardIcon(pm));
        b->setToolTip(name);
        b->setAccessibleName(name);
        b->setAutoRaise(true);
        return b;
    };
    RzBitBtn7 = pictureButton(QStyle::SP_FileIcon, QStringLiteral("Создать нового клиента"));
    RzBitBtn8 = pictureButton(QStyle::SP_FileDialogInfoView, QStringLiteral("Информация о выбранном клиенте"));
    connect(RzBitBtn7, &QToolButton::clicked, this, [this] { RzBitBtn7Click(); });
    connect(RzBitBtn8, &QToolButton::clicked, this, [this] { RzBitBtn8Click(); });

    auto *row = new QHBoxLayout;
    row->addWidget(Men_Client_CB, 1);
    row->addWidget(RzBitBtn7);
    row->addWidget(RzBitBtn8);
    cl->addLayout(row, 0, 0, 1, 2);

    auto *adresLbl = new QLabel(QStringLiteral("Адрес заказа:"), choice);
    MenOrdAdres_edt = new QLineEdit(choice);
    MenOrdAdres_edt->setReadOnly(true);
    adresLbl->setBuddy(MenOrdAdres_edt);
    cl->addWidget(adresLbl, 1, 0);
    cl->addWidget(MenOrdAdres_edt, 1, 1);

    auto *commLbl = new QLabel(QStringLiteral("Примечание к клиенту: "), choice);
    Men_ClientComms_Memo = new QPlainTextEdit(choice);
    Men_ClientComms_Memo->setObjectName(QStringLiteral("Men_ClientComms_Memo"));
    Men_ClientComms_Memo->setReadOnly(true);
    Men_ClientComms_Memo->setFixedHeight(80);
    commLbl->setBuddy(Men_ClientComms_Memo);
    cl->addWidget(commLbl, 2, 0, Qt::AlignTop);
    cl->addWidget(Men_ClientComms_Memo, 2, 1);
    grid->addWidget(choice, 0, 1, 1, 2);

    grid->addWidget(new QWidget(this), 0, 3);   // the worker panel of a job goes here
    grid->setRowStretch(1, 1);
}

void OrdersPage::OrdersTabShow()
{
    // The reload for the current order comes with the orders themselves.
}

bool OrdersPage::eventFilter(QObject *watched, QEvent *event)
{
    // The combo is entered from another control; the focus coming back from
    // its own drop-down (while an item is being chosen there) is no entry.
    if (watched == Men_Client_CB && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        Men_Client_CBEnter();
    }
    return QWidget::eventFilter(watched, event);
}

void OrdersPage::selectComboById(qint64 clientId)
{
    int index = -1;
    for (int i = 0; i < Men_Client_CB->count(); ++i) {
        if (Men_Client_CB->itemData(i).toLongLong() == clientId) {
            index = i;
            break;
        }
    }
    Men_Client_CB->setCurrentIndex(index);
}

void OrdersPage::refillClients(qint64 selectId)
{
    ChoiceList list;
    LoadClientChoices(list);
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(list.begin(), list.end(),
                     [&](const ChoiceItem &a, const ChoiceItem &b) { return collator.compare(a.text, b.text) < 0; });
    const QSignalBlocker block(Men_Client_CB);
    FillCombo(Men_Client_CB, list);
    selectComboById(selectId);
}

void OrdersPage::Men_Client_CBEnter()
{
    const qint64 chosen = GetIntFromCombo(Men_Client_CB);
    refillClients(chosen);
    // A client removed meanwhile is no longer chosen.
    if (chosen > 0 && GetIntFromCombo(Men_Client_CB) != chosen) { Men_Client_CBChange(); }
}

bool OrdersPage::showChosenClient(qint64 clientId)
{
    Dataset *cl = DM->ClientsList_Q;
    cl->open();
    bool found = cl->locate(QStringLiteral("ID"), clientId);
    if (!found && !cl->isEditing()) {
        // The combo is filled from a fresh read; the open list may predate a
        // client added since. Read it again rather than stay on another client.
        cl->openFresh();
        found = cl->locate(QStringLiteral("ID"), clientId);
    }
    Men_ClientComms_Memo->setPlainText(found ? cl->text(QStringLiteral("COMM")) : QString());
    return found;
}

void OrdersPage::Men_Client_CBChange()
{
    const qint64 id = GetIntFromCombo(Men_Client_CB);
    if (id <= 0) {
        DM->ClientsList_Q->close();
        Men_ClientComms_Memo->clear();
        MenOrdAdres_edt->clear();
    } else {
        showChosenClient(id);
    }
    if (onClientChosen) { onClientChosen(id); }
}

void OrdersPage::openClientDialog(bool addAtStart)
{
    Dataset *cl = DM->ClientsList_Q;
    cl->openFresh();
    const qint64 chosen = GetIntFromCombo(Men_Client_CB);
    // The chosen client by its ID: two clients may share a short name.
    if (!addAtStart && chosen > 0) { cl->locate(QStringLiteral("ID"), chosen); }

    TClient_Frm dlg(window());
    dlg.AddAtStart = addAtStart ? 1 : 0;
    if (dlg.exec() == QDialog::Accepted) {
        const qint64 id = cl->isOpen() ? cl->intValue(QStringLiteral("ID")) : 0;
        selectClientAfterDialog(id);
        return;
    }
    // Closed without a choice: the list goes back to the chosen client, whose
    // note may have been changed meanwhile; a client removed in the dialog is
    // no longer chosen.
    if (chosen > 0 && !showChosenClient(chosen)) { Men_Client_CBEnter(); }
}

void OrdersPage::RzBitBtn7Click() { openClientDialog(true); }

void OrdersPage::RzBitBtn8Click() { openClientDialog(false); }

void OrdersPage::selectClientAfterDialog(qint64 clientId)
{
    refillClients(clientId);
    Men_Client_CBChange();
}
