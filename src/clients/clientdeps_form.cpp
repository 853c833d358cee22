/*
 * Builds the departments dialog over ClientDeps_Q: a bold heading with the client's name above a
 * grid of department names and their "Не отображать" check, with the ID and CLIENT_ID columns
 * carried but hidden. openForClient reopens the shared dataset on one client's rows. setClient
 * sets the heading and stores the client id on the dataset as the owner of new departments.
 * closing clears that owner again.
 */
#include "clientdeps_form.h"

#include "datagrid.h"
#include "posterrors.h"
#include "tdm.h"

#include <QLabel>
#include <QVBoxLayout>

TClientDeps_frm::TClientDeps_frm(QWidget *parent) : GridDialog(DM->ClientDeps_Q, parent)
{
    setObjectName(QStringLiteral("ClientDeps_frm"));
    setWindowTitle(QStringLiteral("Окно подразделений клиента"));
    installPostError(dataset(), PostErrorKind::TableUnlessCancel);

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
    // The grid shows the columns in list order, the name first and then the check, while ID and
    // CLIENT_ID stay in its model unseen.
    cxGrid1 = makeGrid({name, hide, id, client}, QStringLiteral("Подразделения клиента"),
                       QStringLiteral("<Список пуст. Двойной щелчек для создания>"));
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    lay->addWidget(cxGrid1, 1);
    Client_lbl->setBuddy(cxGrid1);
    resize(480, 320);
}

void TClientDeps_frm::openForClient(qint64 clientId)
{
    Dataset *ds = DM->ClientDeps_Q;
    // open() returns at once on a dataset that is already open, so without the close the new
    // Client_ID would not be read.
    ds->close();
    ds->setParam(QStringLiteral("Client_ID"), clientId);
    ds->open();
}

void TClientDeps_frm::setClient(qint64 clientId, const QString &clientName)
{
    ClientId = clientId;
    Client_lbl->setText(clientName);
    // A zero or negative id leaves no owner, the same state closing restores.
    dataset()->setProperty("OwnerClientId", clientId > 0 ? QVariant(clientId) : QVariant());
}

void TClientDeps_frm::closing()
{
    // New departments of the next opener get their owner from its parameter.
    dataset()->setProperty("OwnerClientId", QVariant());
}
