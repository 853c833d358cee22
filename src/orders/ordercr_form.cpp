/*
 * A modal dialog for creating or changing an order: the client name and the note are shown
 * read-only, the date and address can be edited, and a footer shows who created and last changed
 * the order, with times. Callers fill it through the setters, choose the mode with setMode, and
 * read orderDate(), address() and note() back after it closes. setMode changes only the OK button
 * text and the window title. done() refuses to accept while the address holds a character WIN1251
 * cannot encode, keeping the dialog open with focus on the address.
 */
#include "ordercr_form.h"

#include "messages.h"
#include "tdm.h"
#include "win1251.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QLabel *boldLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// An invalid timestamp shows as an empty label; a valid one uses the system locale's short date
// and time format.
QString timeText(const QDateTime &t) { return t.isValid() ? QLocale::system().toString(t, QLocale::ShortFormat) : QString(); }

}   // namespace

TOrderCr_Frm::TOrderCr_Frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OrderCr_Frm"));
    setModal(true);
    auto *root = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    root->setContentsMargins(8, 6, 8, 6);
    root->setSpacing(4);
    form->setVerticalSpacing(3);
    root->addLayout(form);

    auto *clientCap = new QLabel(QStringLiteral("Клиент:"), this);
    Client_lbl = boldLabel(this);
    Client_lbl->setObjectName(QStringLiteral("Client_lbl"));
    Client_lbl->setWordWrap(true);
    // The client label is no caption's buddy, so it is given the caption text as its accessible
    // name directly.
    Client_lbl->setAccessibleName(QStringLiteral("Клиент:"));
    form->addWidget(clientCap, 0, 0);
    form->addWidget(Client_lbl, 0, 1);

    auto *dateCap = new QLabel(QStringLiteral("Дата заказа:"), this);
    Order_Date = new EntryDateEdit(this);
    Order_Date->setObjectName(QStringLiteral("Order_Date"));
    // The lower bound is fixed; the upper one moves with the calendar.
    Order_Date->setDateRange(TdmOrders::OrderDateMin(), TdmOrders::OrderDateMax());
    dateCap->setBuddy(Order_Date);
    form->addWidget(dateCap, 1, 0);
    form->addWidget(Order_Date, 1, 1, Qt::AlignLeft);

    auto *adresCap = new QLabel(QStringLiteral("Адрес заказа:"), this);
    OrderAdres_edt = new QLineEdit(this);
    OrderAdres_edt->setObjectName(QStringLiteral("OrderAdres_edt"));
    adresCap->setBuddy(OrderAdres_edt);
    form->addWidget(adresCap, 2, 0);
    form->addWidget(OrderAdres_edt, 2, 1);

    auto *commCap = new QLabel(QStringLiteral("Примечание к клиенту (информативное поле)"), this);
    OrderComm_memo = new QPlainTextEdit(this);
    OrderComm_memo->setObjectName(QStringLiteral("OrderComm_memo"));
    OrderComm_memo->setReadOnly(true);
    // The note is read-only, so Tab moves the focus on instead of being typed into it.
    OrderComm_memo->setTabChangesFocus(true);
    QPalette tip = OrderComm_memo->palette();
    // Tooltip colours mark the note as information, not input.
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, tip.color(QPalette::ToolTipText));
    OrderComm_memo->setPalette(tip);
    OrderComm_memo->setFixedHeight(48);
    commCap->setBuddy(OrderComm_memo);
    form->addWidget(commCap, 3, 0, 1, 2);
    form->addWidget(OrderComm_memo, 4, 0, 1, 2);
    form->setColumnStretch(1, 1);

    // Footer: who created and who last changed the order.
    auto *footer = new QGridLayout;
    // The value pointer is taken by reference so that the call stores the new label in the named
    // member.
    auto footerPair = [&](const QString &caption, int row, int col, QLabel *&value, const char *name) {
        auto *cap = new QLabel(caption, this);
        value = boldLabel(this);
        value->setObjectName(QString::fromLatin1(name));
        value->setAccessibleName(caption);
        footer->addWidget(cap, row, col);
        footer->addWidget(value, row, col + 1);
    };
    footerPair(QStringLiteral("Создал:"), 0, 0, Creator_lbl, "Creator_lbl");
    footerPair(QStringLiteral("Время:"), 0, 2, CreateTime_lbl, "CreateTime_lbl");
    footerPair(QStringLiteral("Изменил:"), 1, 0, UpdateUser_Lbl, "UpdateUser_Lbl");
    footerPair(QStringLiteral("Время:"), 1, 2, UpdateTime_lbl, "UpdateTime_lbl");
    footer->setColumnStretch(1, 1);
    footer->setColumnStretch(3, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addLayout(footer, 1);
    // The OK button gets only an icon here; its text comes from setMode.
    Ok_btn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), this);
    Ok_btn->setObjectName(QStringLiteral("Ok_btn"));
    // As the default button, OK is pressed by Enter, which still passes through the check in
    // done().
    Ok_btn->setDefault(true);
    Cancel_btn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Отмена"), this);
    Cancel_btn->setObjectName(QStringLiteral("Cancel_btn"));
    bottom->addWidget(Ok_btn);
    bottom->addWidget(Cancel_btn);
    root->addLayout(bottom);
    // Both buttons end in done(), where only acceptance is checked.
    connect(Ok_btn, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel_btn, &QPushButton::clicked, this, &QDialog::reject);

    // The mode is set before the size is fixed, so the button text counts in sizeHint; the dialog
    // is then fixed at 506 by 233 or larger if the hint needs more.
    setMode(Mode::Create);
    setFixedSize(QSize(506, 233).expandedTo(sizeHint()));
}

void TOrderCr_Frm::setMode(Mode mode, qint64 orderId)
{
    m_mode = mode;
    if (mode == Mode::Create) {
        Ok_btn->setText(QStringLiteral("Создать"));
        setWindowTitle(QStringLiteral("Форма создания нового заказа"));
    } else {
        Ok_btn->setText(QStringLiteral("Сохранить"));
        // The order number appears only in the edit title; in Create mode orderId is not used.
        setWindowTitle(QStringLiteral("Форма изменения заказа №") + QString::number(orderId));
    }
}

void TOrderCr_Frm::setClientName(const QString &name) { Client_lbl->setText(name); }

void TOrderCr_Frm::setOrderDate(const QDate &date) { Order_Date->setDate(date); }

void TOrderCr_Frm::setAddress(const QString &address) { OrderAdres_edt->setText(address); }

void TOrderCr_Frm::setNote(const QString &note) { OrderComm_memo->setPlainText(note); }

void TOrderCr_Frm::setFooter(const QString &creator, const QDateTime &created, const QString &updater, const QDateTime &updated)
{
    Creator_lbl->setText(creator);
    CreateTime_lbl->setText(timeText(created));
    UpdateUser_Lbl->setText(updater);
    UpdateTime_lbl->setText(timeText(updated));
}

QDate TOrderCr_Frm::orderDate() const { return Order_Date->date(); }

QString TOrderCr_Frm::address() const { return OrderAdres_edt->text(); }

QString TOrderCr_Frm::note() const { return OrderComm_memo->toPlainText(); }

void TOrderCr_Frm::done(int r)
{
    if (r == QDialog::Accepted) {
        // Only the address is checked, because the note is read-only and the date is no text; e.g.
        // an address with a character outside the code page brings a warning naming that
        // character.
        const QString bad = Win1251::firstUnencodable(OrderAdres_edt->text());
        if (!bad.isEmpty()) {
            Msg::warning(QStringLiteral("Ошибка сохранения"),
                         QStringLiteral("Адрес заказа содержит знак «%1», который нельзя сохранить в базе данных.").arg(bad));
            OrderAdres_edt->setFocus();
            // Returning without calling QDialog::done keeps the dialog open for the address to be
            // corrected.
            return;
        }
    }
    // A rejection is never checked, so Cancel always closes the dialog.
    QDialog::done(r);
}
