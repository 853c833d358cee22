#pragma once

#include "entrydateedit.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The order dialog: a new order of the chosen client, or the current order
// changed. The opener fills it, shows it modally and stores what it returns.
class TOrderCr_Frm : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Create, Edit };

    explicit TOrderCr_Frm(QWidget *parent = nullptr);

    // Captions by the mode: "Создать" and "Форма создания нового заказа", or
    // "Сохранить" and "Форма изменения заказа №<id>".
    void setMode(Mode mode, qint64 orderId = 0);
    Mode mode() const { return m_mode; }

    // What the opener fills in.
    void setClientName(const QString &name);
    void setOrderDate(const QDate &date);
    void setAddress(const QString &address);
    void setNote(const QString &note);
    // The creator and the last updater (logins) with their times.
    void setFooter(const QString &creator, const QDateTime &created, const QString &updater, const QDateTime &updated);

    // What the user chose.
    QDate orderDate() const;
    QString address() const;
    QString note() const;

    QLabel *Client_lbl = nullptr;
    EntryDateEdit *Order_Date = nullptr;
    QLineEdit *OrderAdres_edt = nullptr;
    QPlainTextEdit *OrderComm_memo = nullptr;
    QPushButton *Ok_btn = nullptr, *Cancel_btn = nullptr;
    QLabel *Creator_lbl = nullptr, *CreateTime_lbl = nullptr, *UpdateUser_Lbl = nullptr, *UpdateTime_lbl = nullptr;

public slots:
    // OK keeps the dialog open, with what was typed, while the address holds
    // a character the database cannot store.
    void done(int r) override;

private:
    Mode m_mode = Mode::Create;
};
