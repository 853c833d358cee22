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
                   "       PASSP_ORGAN, PASSPDATE, BANKNAME, BANKBILL, BANKCARD,", "       coalesce(Tarif, 0) as ZP",
                   // What the review before the marking looks at: the hours and
                   // when the job and its order were last changed.
                   "       , j.HOURS J_HOURS, j.UPDATE_DATETIME J_CHANGED, o.UPDATE_DATETIME O_CHANGED", "",
                   "       from workers w  inner join worker_jobs j on (w.id = j.worker_id)",
                   "       inner join order_points op on (op.id = j.order_point_id)",
                   "       inner join orders o on (o.id = op.odr_id) where o.is_closed = 1 and o.ord_datetime",
                   "       between :Date1 and :Date2 and ((w.bankname is not null) or (w.bankbill is not null)",
                   // A job without a paid flag is not paid.
                   "       or (w.bankcard is not null)) and coalesce(j.Payed, 0) <> 1", ""}),
    });

    // The jobs of closed orders with a pay not yet paid, whatever the bank details.
    Rep_NetZP_Q = define({
        .name = QStringLiteral("Rep_NetZP_Q"),
        .transaction = Rep_Forms_Tr,
        .select =
            lines({"       Select w.ID Worker_ID, j.ID JOB_ID, O.id Ord_ID, op.ID Point_ID,",
                   "       (select UchNum from GetUchNum(w.ID)) UchNum,  FIO,", "       PHONE1,  PASSPORT_SER, PASSPORT_NUM,",
                   "       PASSP_ORGAN, PASSPDATE, BANKNAME, BANKBILL, BANKCARD,", "       coalesce(Tarif, 0) as ZP", "", "",
                   "       from workers w  inner join worker_jobs j on (w.id = j.worker_id)",
                   "       inner join order_points op on (op.id = j.order_point_id)",
                   "       inner join orders o on (o.id = op.odr_id) where o.is_closed = 1 and (o.ord_datetime",
                   "       between :Date1 and :Date2) and coalesce(j.Payed, 0) <> 1 and TARIF <> 0 ", ""}),
    });

    // One client's billing lines of closed orders in the period, by order.
    Rep_Detail_Q = define({
        .name = QStringLiteral("Rep_Detail_Q"),
        .transaction = Rep_Forms_Tr,
        .select = lines({"select r.id as Det_ID,", "ORDER_ID,", "Client_ID,", "ord_datetime,", "MANSNUM,", "HOURS,",
                         "(hours * Mansnum) ManHours,", "(Select name from client_Deps where ID = CLIENT_DEP_ID) as Client_DEP,",
                         "DOGOVOR_PRICE,", "COMMS,", "(Summ - (summ*18/118) ) as Summ_NDS,", "SUMM", "", "",
                         "from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where o.ord_datetime",
                         " between :Date1 and :Date2 and o.client_id = :Client_ID and o.is_closed = 1 order by o.ord_datetime, "
                         "ORDER_ID, Client_Dep"}),
    });

    // The same lines summed up by department and contract price, in one pass
    // over the client's lines of the period (the distinct pairs, each with
    // its totals: persons, man-hours, amount and the tax the amount holds).
    // Lines without a contract price are summed in a row of their own.
    Rep_Detail_Summ_Q = define({
        .name = QStringLiteral("Rep_Detail_Summ_Q"),
        .transaction = CustRTr,
        .select = lines({"select",
                         "      r.Client_Dep_ID as Dep_ID,",
                         "      (Select name from client_Deps where ID = r.CLIENT_DEP_ID) as Client_DEP,",
                         "      sum(r.mansnum) MansSumm,",
                         "      r.dogovor_price,",
                         "      sum(r.hours*r.mansnum) HoursSumm,",
                         "      sum(r.Summ) PriceSumm,",
                         "      (sum(r.Summ)*18/118) NDS",
                         "from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where o.ord_datetime",
                         " between :Date1 and :Date2 and o.is_closed = 1 and o.client_id = :Client_ID",
                         "group by r.Client_Dep_ID, r.dogovor_price order by 2"}),
    });

    // One client's paid jobs and billing lines of closed orders in the period,
    // summed up: one pass over the client's orders for the jobs and one for
    // the billing lines. Each total is null when there is nothing to add up.
    // The orders are found by their client alone ("+ 0" keeps the server from
    // also walking the date index across the whole period, which costs more
    // than the client's orders themselves); the billed man-hours are persons
    // times hours, line by line.
    Rep_Svodn_Q = define({
        .name = QStringLiteral("Rep_Svodn_Q"),
        .transaction = Rep_Forms_Tr,
        .select = lines(
            {"select cl.clientname, j.J_Hours, j.J_Pay, j.J_Uniform, d.D_MansSumm, d.D_HoursSumm, d.D_Summ, d.D_ManHours",
             "from clietns cl",
             "cross join (select sum(j.hours) J_Hours, sum(j.tarif) J_Pay, sum(j.Uniform) J_Uniform",
             "   from orders o inner join order_points op on (o.id = op.odr_id) inner join worker_jobs j on (j.order_point_id = op.id)",
             "   where o.client_id = :Client_ID and o.ord_datetime + 0 between :Date1 and :Date2 and o.is_closed = 1",
             "   and j.payed = 1) j",
             "cross join (select sum(r.mansnum) D_MansSumm, sum(r.hours) D_HoursSumm, sum(r.Summ) D_Summ,",
             "   sum(r.mansnum * r.hours) D_ManHours",
             "   from orders o inner join ORDER_POINTS_REPORTS r on (o.id = r.order_id)",
             "   where o.client_id = :Client_ID and o.ord_datetime + 0 between :Date1 and :Date2 and o.is_closed = 1) d",
             "where cl.id = :Client_ID"}),
    });

    // The same totals for every client with closed orders in the period, in
    // one pass over the period's orders: PART 1 gives J_HOURS, J_PAY and
    // J_UNIFORM in S1 to S3, PART 2 D_MANSSUMM, D_HOURSSUMM, D_SUMM and
    // D_MANHOURS in S1 to S4.
    Rep_Svodn_All_Q = define({
        .name = QStringLiteral("Rep_Svodn_All_Q"),
        .transaction = Rep_Forms_Tr,
        .select = lines(
            {"select o.client_id, (select cl.clientname from clietns cl where cl.id = o.client_id) CLIENTNAME, 1 PART,",
             "   sum(j.hours) S1, sum(j.tarif) S2, sum(j.Uniform) S3, cast(null as numeric(18,4)) S4",
             "from orders o inner join order_points op on (o.id = op.odr_id) inner join worker_jobs j on (j.order_point_id = op.id)",
             "where o.ord_datetime between :Date1 and :Date2 and o.is_closed = 1 and j.payed = 1 group by o.client_id",
             "union all",
             "select o.client_id, (select cl.clientname from clietns cl where cl.id = o.client_id), 2,",
             "   sum(r.mansnum), sum(r.hours), sum(r.Summ), sum(r.mansnum * r.hours)",
             "from orders o inner join ORDER_POINTS_REPORTS r on (o.id = r.order_id)",
             "where o.ord_datetime between :Date1 and :Date2 and o.is_closed = 1 group by o.client_id"}),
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
