#pragma once

#include "griddialog.h"

#include <functional>

class DataGrid;
class QLabel;

// Rates per specialty: the client's default rates (ISOrderForm 0) or the
// rates of one order (ISOrderForm 1), over ClientTaxes_Q. Shift+Delete removes
// a rate after its question.
class TClTaxes_Frm : public GridDialog
{
    Q_OBJECT
public:
    explicit TClTaxes_Frm(QWidget *parent = nullptr);
    ~TClTaxes_Frm() override;

    quint8 ISOrderForm = 0;
    quint8 IsModified = 0;

    // The current order and its client, provided by the orders tab; read
    // when the dialog shows the rates of one order.
    static std::function<qint64()> currentOrderId;
    static std::function<qint64()> currentOrderClientId;

    // The openers' part: commit the rates transaction, set the text and the
    // parameter, open.
    static void openForClient(qint64 clientId);
    static void openForOrder(qint64 orderId);

    // Handlers
    void FormShow();
    void SpecChanged();

    QLabel *Hint_lbl = nullptr;
    DataGrid *cxGrid1 = nullptr;   // the rates

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
