#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The tab "  Менеджмент": orders of the chosen client. For now it holds the
// client choice: the combo of clients, the client dialog's two buttons and
// the client's note.
class OrdersPage : public QWidget
{
    Q_OBJECT
public:
    explicit OrdersPage(QWidget *parent = nullptr);
    void OrdersTabShow();

    // Handlers
    void Men_Client_CBEnter();    // refills the combo, keeping the chosen client
    void Men_Client_CBChange();   // moves the client list to the chosen client
    void RzBitBtn7Click();        // "Создать нового клиента"
    void RzBitBtn8Click();        // "Информация о выбранном клиенте"
    // After the client dialog returned OK: refill, select the client by its ID
    // and run the client change.
    void selectClientAfterDialog(qint64 clientId);

    // Called after the client choice changed (0: none); the order list hangs here.
    std::function<void(qint64 clientId)> onClientChosen;

    QComboBox *Men_Client_CB = nullptr;
    QToolButton *RzBitBtn7 = nullptr, *RzBitBtn8 = nullptr;
    QLineEdit *MenOrdAdres_edt = nullptr;
    QPlainTextEdit *Men_ClientComms_Memo = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openClientDialog(bool addAtStart);
    void selectComboById(qint64 clientId);
    // Moves the client list to the client and shows its note; false when the
    // client is not listed (removed).
    bool showChosenClient(qint64 clientId);
    void refillClients(qint64 selectId);
};
