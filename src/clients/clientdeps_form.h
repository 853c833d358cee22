#pragma once

#include "griddialog.h"

class DataGrid;
class QLabel;

// The departments of a client over ClientDeps_Q: names and "Не отображать".
// Departments are never deleted: "Не отображать" hides one from the choice lists.
class TClientDeps_frm : public GridDialog
{
    Q_OBJECT
public:
    explicit TClientDeps_frm(QWidget *parent = nullptr);

    qint64 ClientId = 0;

    // The opener's part: ClientDeps_Q opened for the client.
    static void openForClient(qint64 clientId);
    // Heading and owner of new departments.
    void setClient(qint64 clientId, const QString &clientName);

    QLabel *Client_lbl = nullptr;
    DataGrid *cxGrid1 = nullptr;   // the departments

protected:
    void closing() override;
};
