#pragma once

#include <QDialog>

class QLabel;
class DataGrid;

// The departments of a client over ClientDeps_Q: names and "Не отображать".
class TClientDeps_frm : public QDialog
{
    Q_OBJECT
public:
    explicit TClientDeps_frm(QWidget *parent = nullptr);

    qint64 ClientId = 0;

    // The opener's part: ClientDeps_Q opened for the client.
    static void openForClient(qint64 clientId);
    // Heading and owner of new departments.
    void setClient(qint64 clientId, const QString &clientName);

    void cxGrid1DblClick();

    QLabel *Client_lbl = nullptr;
    DataGrid *cxGrid1 = nullptr;

public slots:
    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
