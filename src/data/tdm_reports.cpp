// The reports' datasets: read only, in the reports' transaction.
#include "tdm.h"

namespace {

QString lines(std::initializer_list<const char *> parts)
{
    QString s;
    for (const char *p : parts) { s += QString::fromUtf8(p) + QLatin1Char('\n'); }
    return s;
}

}   // namespace

void TDM::createReportDatasets()
{
    Rep_Forms_Tr = makeTr(QStringLiteral("Rep_Forms_Tr"), Isolation::ConcurrencyNoWait, AutoStop::RollbackRetaining);

    // The jobs of closed orders not yet paid to workers with bank details.
    Rep_ZP_Q = define({
        .name = QStringLiteral("Rep_ZP_Q"),
        .transaction = Rep_Forms_Tr,
        .select =
            lines({"Select w.ID Worker_ID, j.ID JOB_ID, O.id Ord_ID, op.ID Point_ID,",
                   "       (select UchNum from GetUchNum(w.ID)) UchNum,  FIO,", "       PHONE1,  PASSPORT_SER, PASSPORT_NUM,",
                   "       PASSP_ORGAN, PASSPDATE, BANKNAME, BANKBILL, BANKCARD,", "       Tarif as ZP", "", "",
                   "       from workers w  inner join worker_jobs j on (w.id = j.worker_id)",
                   "       inner join order_points op on (op.id = j.order_point_id)",
                   "       inner join orders o on (o.id = op.odr_id) where o.is_closed = 1 and o.ord_datetime",
                   "       between :Date1 and :Date2 and ((w.bankname is not null) or (w.bankbill is not null)",
                   "       or (w.bankcard is not null)) and j.Payed <> 1", ""}),
    });

    // The jobs of closed orders with a pay not yet paid, whatever the bank details.
    Rep_NetZP_Q = define({
        .name = QStringLiteral("Rep_NetZP_Q"),
        .transaction = Rep_Forms_Tr,
        .select =
            lines({"       Select w.ID Worker_ID, j.ID JOB_ID, O.id Ord_ID, op.ID Point_ID,",
                   "       (select UchNum from GetUchNum(w.ID)) UchNum,  FIO,", "       PHONE1,  PASSPORT_SER, PASSPORT_NUM,",
                   "       PASSP_ORGAN, PASSPDATE, BANKNAME, BANKBILL, BANKCARD,", "       Tarif as ZP", "", "",
                   "       from workers w  inner join worker_jobs j on (w.id = j.worker_id)",
                   "       inner join order_points op on (op.id = j.order_point_id)",
                   "       inner join orders o on (o.id = op.odr_id) where o.is_closed = 1 and (o.ord_datetime",
                   "       between :Date1 and :Date2) and j.Payed <> 1 and TARIF <> 0 ", ""}),
    });
}
