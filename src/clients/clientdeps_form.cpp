#include "clientdeps_form.h"

#include "application.h"
#include "datagrid.h"
#include "posterrors.h"
#include "tdm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TClientDeps_frm::TClientDeps_frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ClientDeps_frm"));
    setWindowTitle(QStringLiteral("Окно подразделений клиента"));
    setModal(true);
    Dataset *ds = DM->ClientDeps_Q;
    installPostError(ds, PostErrorKind::TableUnlessCancel);

    auto *lay = new QVBoxLayout(this);
    Client_lbl = new QLabel(this);
    QFont f = Client_lbl->font();
    f.setBold(true);
    Client_lbl->setFont(f);
    lay->addWidget(Client_lbl);

    ColumnDesc hide = ColumnDesc::text(QStringLiteral("Не отображать"), QStringLiteral("IS_OLD"));
    hide.editor = ColumnDesc::Check;
    hide.alignment = Qt::AlignCenter;
    hide.width = 110;
    ColumnDesc id = ColumnDesc::text(QString(), QStringLiteral("ID"));
    id.hidden = true;
    ColumnDesc client = ColumnDesc::text(QString(), QStringLiteral("CLIENT_ID"));
    client.hidden = true;
    ColumnDesc name = ColumnDesc::text(QStringLiteral("Наименование подразделения"), QStringLiteral("NAME"));
    name.width = 300;
    cxGrid1 = new DataGrid(ds, {name, hide, id, client}, this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setAccessibleName(QStringLiteral("Подразделения клиента"));
    cxGrid1->setEmptyText(QStringLiteral("<Список пуст. Двойной щелчек для создания>"));
    cxGrid1->setEditable(true);
    cxGrid1->setAppendAllowed(true);
    cxGrid1->setSortingAllowed(false);
    cxGrid1->setColumnsMovable(false);
    lay->addWidget(cxGrid1, 1);
    Client_lbl->setBuddy(cxGrid1);
    connect(cxGrid1, &DataGrid::doubleClicked, this, [this] { cxGrid1DblClick(); });
    resize(480, 320);
}

void TClientDeps_frm::openForClient(qint64 clientId)
{
    Dataset *ds = DM->ClientDeps_Q;
    ds->close();
    ds->setParam(QStringLiteral("Client_ID"), clientId);
    ds->open();
}

void TClientDeps_frm::setClient(qint64 clientId, const QString &clientName)
{
    ClientId = clientId;
    Client_lbl->setText(clientName);
    DM->ClientDeps_Q->setProperty("OwnerClientId", clientId > 0 ? QVariant(clientId) : QVariant());
}

void TClientDeps_frm::cxGrid1DblClick()
{
    Dataset *ds = DM->ClientDeps_Q;
    if (ds->isEditing()) {
        try {
            ds->post();
        } catch (const AbortAction &) {
        }
        return;
    }
    if (ds->isOpen() && ds->isEmpty()) {
        ds->append();
        cxGrid1->showCurrentRow();
    }
}

void TClientDeps_frm::done(int r)
{
    Dataset *ds = DM->ClientDeps_Q;
    if (!cxGrid1->commitOpenEditor()) { return; }
    if (ds->isEditing()) {
        try {
            // An untouched new row is dropped, a typed one saved.
            ds->checkBrowseMode();
        } catch (const AbortAction &) {
            return;   // refused: the dialog stays open with the row
        }
    }
    // Rows saved while moving in the list are made durable too.
    if (DM->ClientDeps_Tr->hasPendingWrites()) { DM->ClientDeps_Tr->commitRetaining(); }
    ds->setProperty("OwnerClientId", QVariant());
    QDialog::done(r);
}

void TClientDeps_frm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && DM->ClientDeps_Q->isEditing()) {
        DM->ClientDeps_Q->cancel();
        return;
    }
    QDialog::keyPressEvent(e);
}
