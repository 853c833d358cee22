/*
 * Builds the rates dialog over the shared ClientTaxes_Q dataset, showing either a client's common
 * rates or one order's rates as ISOrderForm says. The static openers swap the select text and its
 * parameter and reopen the dataset after committing its transaction. On show, FormShow sets the
 * title, the hint and the owner properties for new rows, reading the order and its client through
 * the static callbacks. Editing sets IsModified, and a chosen specialty fills the rate with its
 * default price through SpecChanged. An event filter makes the specialty combo commit at once, so
 * SpecChanged runs while its editor is still open.
 */
#include "cltaxes_form.h"

#include "application.h"
#include "datagrid.h"
#include "messages.h"
#include "posterrors.h"
#include "tdm.h"

#include <QComboBox>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

// Both callbacks stay empty until the orders tab assigns them; FormShow tests them before calling.
std::function<qint64()> TClTaxes_Frm::currentOrderId;
std::function<qint64()> TClTaxes_Frm::currentOrderClientId;

TClTaxes_Frm::TClTaxes_Frm(QWidget *parent) : GridDialog(DM->ClientTaxes_Q, parent)
{
    setObjectName(QStringLiteral("ClTaxes_Frm"));
    // The specialty and yes/no choices are current.
    DM->RefreshCatalogs();

    Dataset *ds = DM->ClientTaxes_Q;
    installPostError(ds, PostErrorKind::Rates);

    auto *lay = new QVBoxLayout(this);
    Hint_lbl = new QLabel(this);
    Hint_lbl->setStyleSheet(QStringLiteral("color: #004080;"));
    lay->addWidget(Hint_lbl);

    ColumnDesc lkm = ColumnDesc::text(QStringLiteral("Есть ЛКМ"), QStringLiteral("HAVE_LKM"));
    lkm.editor = ColumnDesc::Lookup;
    lkm.lookup = DM->YESNO_CAT_Q;
    lkm.alignment = Qt::AlignCenter;
    lkm.width = 80;
    ColumnDesc spec = ColumnDesc::text(QStringLiteral("Специализация"), QStringLiteral("SPEC_ID"));
    spec.editor = ColumnDesc::Lookup;
    spec.lookup = DM->SpecsCat;
    spec.width = 220;
    ColumnDesc from = ColumnDesc::text(QStringLiteral("Часов в пр. мес. - ОТ"), QStringLiteral("HOURS_OT"));
    from.editor = ColumnDesc::Spin;
    from.spinMin = 0;
    from.spinDecimal = true;
    from.width = 140;
    ColumnDesc to = ColumnDesc::text(QStringLiteral("Часов в пр.мес. - ДО"), QStringLiteral("HOURS_DO"));
    to.editor = ColumnDesc::Spin;
    to.spinDecimal = true;
    to.width = 140;
    ColumnDesc rate = ColumnDesc::text(QStringLiteral("Ставка"), QStringLiteral("STAVKA"));
    rate.editor = ColumnDesc::MoneyEdit;
    rate.alignment = Qt::AlignRight | Qt::AlignVCenter;
    rate.width = 100;
    QList<ColumnDesc> cols = {lkm, spec, from, to, rate};
    // These fields are carried in the grid's model but not shown.
    for (const char *hidden : {"CLIENT_ID", "SPECNAME", "ORDER_ID", "IS_COMMON", "ID"}) {
        ColumnDesc c = ColumnDesc::text(QString(), QString::fromLatin1(hidden));
        c.hidden = true;
        cols << c;
    }
    cxGrid1 = makeGrid(cols, QStringLiteral("Ставки"), QStringLiteral("<Список тарифов для клиента пуст>"));
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setFilterRowVisible(false);
    lay->addWidget(cxGrid1, 1);
    Hint_lbl->setBuddy(cxGrid1);
    setDeleteQuestion(QStringLiteral("Подтвердите удаление"),
                      QStringLiteral("Вы действительно хотите удалить информацию о ставке?"));

    // The specialty chosen in its drop-down goes to the row at once.
    cxGrid1->view()->viewport()->installEventFilter(this);
    // IsModified becomes 1 as soon as a row enters editing or insertion, even if nothing is then
    // changed, and it is never set back to 0 here.
    connect(ds, &Dataset::stateChanged, this, [this](Dataset::State s) {
        if (s == Dataset::Edit || s == Dataset::Insert) { IsModified = 1; }
    });
    // Every change of SPEC_ID, typed or set in code, refills the rate.
    connect(ds, &Dataset::fieldChanged, this, [this](const QString &field) {
        if (field == QLatin1String("SPEC_ID")) { SpecChanged(); }
    });
    resize(720, 360);
}

TClTaxes_Frm::~TClTaxes_Frm()
{
    // New rows of the next opener get their owners from its parameters.
    if (DM) {
        dataset()->setProperty("OwnerOrderId", QVariant());
        dataset()->setProperty("OwnerClientId", QVariant());
    }
}

void TClTaxes_Frm::openForClient(qint64 clientId)
{
    Dataset *ds = DM->ClientTaxes_Q;
    // Only the client's common rows (IS_Common = 1) are read; openFresh commits the dataset's
    // active transaction before opening.
    ds->setSelectSql(DM->ClientTaxesDefSql
                     + QStringLiteral(" where Client_ID = :Client_ID and IS_Common = 1 order by SpecName,Have_LKM"));
    ds->setParam(QStringLiteral("Client_ID"), clientId);
    ds->openFresh();
}

void TClTaxes_Frm::openForOrder(qint64 orderId)
{
    Dataset *ds = DM->ClientTaxes_Q;
    // All the rates of the order are read, with no IS_Common filter.
    ds->setSelectSql(DM->ClientTaxesDefSql + QStringLiteral(" where Order_ID = :Order_ID order by SpecName, Have_LKM"));
    ds->setParam(QStringLiteral("Order_ID"), orderId);
    ds->openFresh();
}

void TClTaxes_Frm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TClTaxes_Frm::FormShow()
{
    Dataset *ds = DM->ClientTaxes_Q;
    if (ISOrderForm == 1) {
        setWindowTitle(QStringLiteral("Список ставок, действующих для заказа"));
        Hint_lbl->setText(QStringLiteral("Ставки по-умолчанию устанавличаются из карточки клиента"));
        // The owners of new rows: the current order and its client.
        ds->setProperty("OwnerOrderId", currentOrderId ? QVariant(currentOrderId()) : QVariant());
        ds->setProperty("OwnerClientId", currentOrderClientId ? QVariant(currentOrderClientId()) : QVariant());
    } else {
        setWindowTitle(QStringLiteral("Список ставок, действующих для клиента по-умолчанию"));
        Hint_lbl->setText(QStringLiteral("Ставки для клиента. Можно корректировать в заказе"));
        ds->setProperty("OwnerOrderId", QVariant());
        ds->setProperty("OwnerClientId", QVariant());
    }
}

void TClTaxes_Frm::SpecChanged()
{
    Dataset *ds = DM->ClientTaxes_Q;
    // setValue throws on a dataset that is not editing, and an empty specialty has no default
    // price, so both cases are skipped.
    if (!ds->isEditing() || ds->isNull(QStringLiteral("SPEC_ID"))) { return; }
    // The client is the current row of ClientsList_Q, or 0 when that list is closed.
    const qint64 clientId = DM->ClientsList_Q->isOpen() ? DM->ClientsList_Q->intValue(QStringLiteral("ID")) : 0;
    const Money price = DM->GetSpecDefPrice(ds->intValue(QStringLiteral("SPEC_ID")), clientId);
    // This changes STAVKA, not SPEC_ID, so the fieldChanged handler does not call SpecChanged
    // again.
    ds->setValue(QStringLiteral("STAVKA"), QVariant::fromValue(price));
}

bool TClTaxes_Frm::eventFilter(QObject *watched, QEvent *event)
{
    // Cell editors are created as children of the viewport; the centre of the combo's geometry
    // tells which cell it edits.
    if (event->type() == QEvent::ChildPolished && watched == cxGrid1->view()->viewport()) {
        auto *combo = qobject_cast<QComboBox *>(static_cast<QChildEvent *>(event)->child());
        // A child that is not a combo gives an invalid index, which maps to an invalid source
        // index and fails the test below.
        const QModelIndex cell = combo ? cxGrid1->view()->indexAt(combo->geometry().center()) : QModelIndex();
        const QModelIndex source = cxGrid1->proxy()->mapToSource(cell);
        if (source.isValid() && source.column() == cxGrid1->model()->columnOfField(QStringLiteral("SPEC_ID"))) {
            // activated fires on the user's choice; commitData writes the combo's value into the
            // row at once, so SPEC_ID changes and SpecChanged sets the rate before the editor
            // closes.
            connect(combo, &QComboBox::activated, this,
                    [this, combo] { runGuarded([&] { emit cxGrid1->view()->itemDelegate()->commitData(combo); }); });
        }
    }
    return GridDialog::eventFilter(watched, event);
}
