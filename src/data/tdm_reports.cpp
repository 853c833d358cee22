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

    // The workers booked on any point of an order, once each, by full name.
    F_Passp_Q = define({
        .name = QStringLiteral("F_Passp_Q"),
        .transaction = Rep_Forms_Tr,
        .select =
            lines({"Select distinct w.id, op.odr_id, (select UchNum from GetUchNum(w.ID)) UchNum,  FIO,",
                   "       PHONE1, (select name from catalog where catalog.id = w.gend_id) as Gend_S,",
                   "       BIRTHDATE, BIRTH_PLACE, PASSPORT_SER, PASSPORT_NUM,", "       PASSP_ORGAN, PASSPDATE, PASSP_ORG_COD,",
                   "       REG_ADRES, PROPISKA", "", "       from workers w inner join worker_jobs wj on (wj.worker_id = w.id)",
                   "            inner join order_points op on (wj.order_point_id = op.id and op.odr_id = :Ord_ID )",
                   "            order by FIO"}),
    });

    // Every job on any point of an order, by the worker's short name.
    F_PlanBlank_Q = define({
        .name = QStringLiteral("F_PlanBlank_Q"),
        .transaction = Rep_Forms_Tr,
        .select =
            lines({"Select", "(select UchNum from getuchnum(Worker_ID)) UchNum,",
                   "(select workers.fio_short from workers where workers.id = worker_ID) WorkerName,", "START_TIME,", "END_TIME,",
                   "HOURS", "", "from worker_jobs wj where wj.order_point_id in (select id from order_points op where",
                   "     op.odr_id = :Ord_ID) order by WorkerName"}),
    });
}
