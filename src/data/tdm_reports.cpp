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

    // The same lines summed up by department and contract price.
    Rep_Detail_Summ_Q = define({
        .name = QStringLiteral("Rep_Detail_Summ_Q"),
        .transaction = CustRTr,
        .select = lines(
            {"select  distinct", "      Client_Dep_ID as Dep_ID,",
             "      (Select name from client_Deps where ID = CLIENT_DEP_ID) as Client_DEP,",
             "     (select sum (r.mansnum) from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where "
             "o.ord_datetime",
             " between :Date1 and :Date2 and  r.client_dep_id = rp.Client_Dep_ID and o.is_closed = 1 and  o.client_id = "
             "od.client_id and r.dogovor_price = rp.dogovor_price ) MansSumm,",
             "       rp.dogovor_price,",
             "       (select sum (r.hours*r.mansnum) from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) "
             "where o.ord_datetime",
             " between :Date1 and :Date2 and  r.client_dep_id = rp.Client_Dep_ID and o.is_closed = 1 and o.client_id = "
             "od.client_id and r.dogovor_price = rp.dogovor_price ) HoursSumm,",
             "       (select sum (r.Summ) from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where "
             "o.ord_datetime",
             " between :Date1 and :Date2 and  r.client_dep_id = rp.Client_Dep_ID and o.is_closed = 1 and o.client_id = "
             "od.client_id and r.dogovor_price = rp.dogovor_price ) PriceSumm,",
             "       ((select sum (r.Summ) from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where "
             "o.ord_datetime",
             " between :Date1 and :Date2 and  r.client_dep_id = rp.Client_Dep_ID and o.is_closed = 1 and o.client_id = "
             "od.client_id and r.dogovor_price = rp.dogovor_price)*18/118) NDS",
             "", "", "from ORDER_POINTS_REPORTS rp inner join orders od on (od.id = rp.order_id) where od.ord_datetime",
             " between :Date1 and :Date2 and od.is_closed = 1 and od.client_id = :Client_ID order by Client_Dep"}),
    });

    // One client's paid jobs and billing lines of closed orders in the period, summed up.
    Rep_Svodn_Q = define({
        .name = QStringLiteral("Rep_Svodn_Q"),
        .transaction = Rep_Forms_Tr,
        .select = lines(
            {"select cl.clientname,",
             "     (select sum(j.hours) from worker_jobs j inner join order_points op on (j.order_point_id = op.id)",
             "      inner join orders o on (o.id = op.odr_id) where o.ord_datetime between :date1 and :Date2",
             "      and j.payed = 1 and o.is_closed = 1 and o.client_id = :Client_ID) as J_Hours,",
             "     (select sum(j.tarif) from worker_jobs j inner join order_points op on (j.order_point_id = op.id)",
             "      inner join orders o on (o.id = op.odr_id) where o.ord_datetime between :date1 and :Date2",
             "      and j.payed = 1 and o.is_closed = 1 and o.client_id = :Client_ID) as J_Pay,",
             "      (select sum(j.Uniform) from worker_jobs j inner join order_points op on (j.order_point_id = op.id)",
             "      inner join orders o on (o.id = op.odr_id) where o.ord_datetime between :date1 and :Date2",
             "      and j.payed = 1 and o.is_closed = 1 and o.client_id = :Client_ID) as J_Uniform,",
             "      (select sum (r.mansnum) from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where "
             "o.ord_datetime",
             " between :Date1 and :Date2 and  o.client_id = :Client_ID and o.is_closed = 1  ) as D_MansSumm,",
             "      (select sum (r.hours) from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where "
             "o.ord_datetime",
             " between :Date1 and :Date2 and  o.client_id = :Client_ID and o.is_closed = 1   ) as  D_HoursSumm,",
             "       (select sum (r.Summ) from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where "
             "o.ord_datetime",
             " between :Date1 and :Date2 and  o.client_id = :Client_ID and o.is_closed = 1   ) as  D_Summ",
             // The billed man-hours: persons times hours, line by line.
             "       , (select sum (r.mansnum * r.hours) from ORDER_POINTS_REPORTS r inner join orders o on (o.id = "
             "r.order_id) where o.ord_datetime between :Date1 and :Date2 and  o.client_id = :Client_ID and o.is_closed = 1 "
             ") as D_ManHours",
             "from clietns cl where cl.id = :Client_ID"}),
    });
}
