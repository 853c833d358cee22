// The statements of every dataset the data module defines, and the fixed
// statements of the screens, reports and catalogs, prepared against a fresh
// database: a column, table or procedure output the schema lacks, or a column
// name that two joined tables share, makes the server refuse them. Selects
// are also run on a small agency, so that a sub-select over a server
// procedure that gives more than one row is caught too.
#include "testdb.h"

#include "sqlparams.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QMap>
#include <string_view>

namespace {

// A named statement. name labels failures and is what rowsOf looks up, and sql may hold %KEY%
// placeholders and :named parameters.
struct Case
{
    const char *name;
    QString sql;
};

// Column lists that several statements share.
const QString kJobColumns = QStringLiteral(
    "ID, ORDER_POINT_ID, WORKER_ID, (select UchNum from getuchnum(Worker_ID)) UchNum, "
    "(select workers.fio_short from workers where workers.id = worker_ID) WorkerName, SPEC_ID, "
    "(select Name from specs where specs.id = Spec_Id) specName, "
    "(select CURMONTHHOURS from getworkedhours(Worker_ID)) CurMonthHours, "
    "(select lastMonthHours from getworkedhours(Worker_ID)) lastMonthHours, START_TIME, END_TIME, HOURS, "
    "(Select Stavka from Get_DefJob_Stavka(Order_Point_ID,Spec_ID,Hours,Worker_ID, (select lastMonthHours from getworkedhours(Worker_ID)))) Stavka, "
    "TARIF, SHTRAF, UNIFORM, PAYED, COMMS, UPDATEUSER_ID, (select LOGIN from users where Users.id = UPDATEUSER_ID) UserName, "
    "UPDATE_DATETIME ");

// The worker panel's columns: names looked up in catalog and metro_stations, the age as the
// difference of the years, the two month-hour counts, and every phone joined into one text. Like
// the job columns, it ends with a space so that from can follow at once.
const QString kWorkerColumns = QStringLiteral(
    "ID, (select UchNum from GetUchNum(ID)) UchNum, FIO, FIO_SHORT, PHONE1, PHONE2, PHONE3, PhoneDom, EMAIL1, EMAIL2, COMMS, "
    "GEND_ID, (select name from catalog where catalog.id = w.gend_id) as Gend_S, BIRTHDATE, "
    "(extract(year from current_date) - extract(year from w.birthdate)) as AGE_S, BIRTH_PLACE, PASSPORT_SER, PASSPORT_NUM, "
    "PASSP_ORGAN, PASSPDATE, PASSP_ORG_COD, REG_ADRES, PROPISKA, FACT_ADRES, METRO_ID, "
    "(select name from metro_stations where metro_stations.id = w.Metro_Id) as Metro_S, FOTO, EMPLOYEDDATE, EDUCATION_COMMS, "
    "COMPUSERLEVEL_ID, (select name from catalog where catalog.id = w.COMPUSERLEVEL_ID) as CompUsetLevel_S, HAVELKM, LKMDATE, "
    "BANKCARD, BANKBILL, WROST, WSIZE, ISFREECAND, WSTATUS_ID, EDUC_CENTR, EDUC_ENDDATE, EDUC_SPEC, ISOLD, "
    "(select name from catalog where catalog.id = w.WSTATUS_ID) as WStatus_S, WSTATUS_DT, BANKNAME, DEPARTMENT_ID, "
    "(select name from catalog where catalog.id = w.DEPARTMENT_ID) as DEPARTMENT_S, "
    "(select CURMONTHHOURS from getworkedhours(w.ID)) CurMonthHours, (select lastMonthHours from getworkedhours(w.ID)) lastMonthHours, "
    "(coalesce(PHONE1, '') || ' ' || coalesce(PHONE2, '') || ' ' || coalesce(PHONE3, '') || ' ' || coalesce(PhoneDom, '')) Phones ");

// %1 takes the client list. The text begins with and, so the report's default select it follows
// must end inside a where clause.
const QString kReportTail = QStringLiteral("and o.client_id in(%1) order by w.id, o.id,  op.id");

// Statements of the order screen: the select, insert and modify of orders, points, jobs and
// billing lines, the order counts, the default pay and availability lookups, and the copying of
// rates. dm supplies the texts the data module shares, here the client rates list.
QList<Case> orderCases(const TDM &dm)
{
    // The fixed statements use %POINT%, %SPEC% and similar keys, which tryStatement replaces with
    // the agency's ids.
    return {
        {"orders: select",
         "select ID, CLIENT_ID, ORD_DATETIME, ORDADRESTEXT, ORDER_COMMS, IS_CLOSED, CREATORUSER_ID, CREATDATETIME, UPDATEUSER_ID, "
         "UPDATE_DATETIME from Orders  where Client_ID = :Client_ID order by ord_datetime  desc"},
        {"orders: insert",
         "insert into ORDERS (CLIENT_ID, CREATORUSER_ID, ID, ORD_DATETIME, ORDADRESTEXT, ORDER_COMMS, UPDATEUSER_ID) values "
         "(:CLIENT_ID, :CREATORUSER_ID, :ID, :ORD_DATETIME, :ORDADRESTEXT, :ORDER_COMMS, :UPDATEUSER_ID)"},
        {"orders: modify",
         "update ORDERS set ORD_DATETIME = :ORD_DATETIME, ORDADRESTEXT = :ORDADRESTEXT, ORDER_COMMS = :ORDER_COMMS, "
         "IS_CLOSED = :IS_CLOSED, UPDATEUSER_ID = :UPDATEUSER_ID where ID = :OLD_ID"},
        {"order points: select",
         "select ID, ODR_ID, STARTTIME, ENDTIME, PLANWORKERSNUM, SPEC_ID, GEND_ID, COMMS, UPDATEUSER_ID, "
         "(select LOGIN from users where USers.ID = UPDATEUSER_ID) UserLogin, UPDATE_DATETIME from ORDER_POINTS where ODR_ID = :ORD_ID order by ID"},
        {"order points: insert",
         "insert into ORDER_POINTS (COMMS, ENDTIME, GEND_ID, ODR_ID, ID, PLANWORKERSNUM, SPEC_ID, STARTTIME, UPDATEUSER_ID) values "
         "(:COMMS, :ENDTIME, :GEND_ID, :ODR_ID, :ID, :PLANWORKERSNUM, :SPEC_ID, :STARTTIME, :UPDATEUSER_ID)"},
        {"order points: modify",
         "update ORDER_POINTS set COMMS = :COMMS, ENDTIME = :ENDTIME, GEND_ID = :GEND_ID, PLANWORKERSNUM = :PLANWORKERSNUM, "
         "SPEC_ID = :SPEC_ID, STARTTIME = :STARTTIME, UPDATEUSER_ID = :UPDATEUSER_ID where ID = :OLD_ID"},
        {"order points: jobs exist", "select * from  worker_jobs w where w.order_point_id = %POINT%"},
        {"order counts",
         "select NEEDED_COUNT, PLANED_COUNT, REP_PLANED_COUNT, REP_HOURS_COUNT, REP_SUMM, PLANED_HOURS_COUNT, "
         "(select sum(Tarif) from worker_jobs j  inner join order_points op on (op.id = j.order_point_id) "
         "where op.odr_id =  :order_id) as PLANED_MONEY_SUMM, "
         "(PLANED_COUNT - (select count (j.id) from worker_jobs j  inner join order_points op on (op.id = j.order_point_id) "
         "where op.odr_id = :order_id and j.hours =0)) as PLANED_COUNT_MZ FROM GET_ORDER_COUNTS(:Order_ID)"},
        {"jobs: select", "select " + kJobColumns
                             + "from worker_jobs wj where wj.order_point_id in (select id from order_points op where "
                               "op.odr_id = :Ord_ID) order by Spec_ID, WorkerName"},
        {"jobs: insert",
         "insert into WORKER_JOBS (COMMS, END_TIME, HOURS, ORDER_POINT_ID, PAYED, SHTRAF, SPEC_ID, START_TIME, TARIF, UNIFORM, "
         "UPDATEUSER_ID, WORKER_ID, ID) values (:COMMS, :END_TIME, :HOURS, :ORDER_POINT_ID, :PAYED, :SHTRAF, :SPEC_ID, :START_TIME, "
         ":TARIF, :UNIFORM, :UPDATEUSER_ID, :WORKER_ID, :ID)"},
        {"jobs: modify",
         "update WORKER_JOBS set COMMS = :COMMS, END_TIME = :END_TIME, HOURS = :HOURS, ORDER_POINT_ID = :ORDER_POINT_ID, "
         "PAYED = :PAYED, SHTRAF = :SHTRAF, SPEC_ID = :SPEC_ID, START_TIME = :START_TIME, TARIF = :TARIF, UNIFORM = :UNIFORM, "
         "UPDATEUSER_ID = :UPDATEUSER_ID, WORKER_ID = :WORKER_ID where ID = :OLD_ID"},
        {"jobs: worker panel", "select " + kWorkerColumns + "from workers w where w.id = :Worker_ID"},
        {"jobs: default pay", "Select Stavka from Get_DefJob_Stavka(%POINT%, %SPEC% , 7.5,%WORKER%,12.5)"},
        {"availability search",
         "select  first 1 j.ID  from worker_jobs j inner join order_points op on (j.order_point_id = op.id)  inner join orders o "
         "on (op.odr_id = o.id) where j.Worker_id = %WORKER% and  ord_datetime = '01.06.2026' and ((j.start_time between "
         "'04:00:00'  and '18:59:59') or (j.end_time between '04:00:00' and '18:59:59')) and  J.ID <> 0"},
        {"billing lines: select",
         "select ID, ORDER_ID, MANSNUM, HOURS, (MANSNUM * HOURS) MansHours, CLIENT_DEP_ID, DOGOVOR_PRICE, COMMS, SUMM, UPDATEUSER_ID, "
         "(select login from Users where users.id =  UPDATEUSER_ID) username, UPDATE_DATETIME "
         "from ORDER_POINTS_REPORTS where ORDER_ID = :ORD_ID order by ID"},
        {"billing lines: insert",
         "insert into ORDER_POINTS_REPORTS (CLIENT_DEP_ID, COMMS, DOGOVOR_PRICE, HOURS, MANSNUM, ORDER_ID, SUMM, UPDATEUSER_ID, ID) "
         "values (:CLIENT_DEP_ID, :COMMS, :DOGOVOR_PRICE, :HOURS, :MANSNUM, :ORDER_ID, :SUMM, :UPDATEUSER_ID, :ID)"},
        {"billing lines: modify",
         "update ORDER_POINTS_REPORTS set CLIENT_DEP_ID = :CLIENT_DEP_ID, COMMS = :COMMS, DOGOVOR_PRICE = :DOGOVOR_PRICE, "
         "HOURS = :HOURS, MANSNUM = :MANSNUM, SUMM = :SUMM, UPDATEUSER_ID = :UPDATEUSER_ID where ID = :OLD_ID"},
        {"order rates", "EXECUTE PROCEDURE SET_TAXES_TO_ORDER(%CLIENT%, %ORDER%)"},
        {"order rates: list", dm.ClientTaxesDefSql + " where Order_ID = :Order_ID order by SpecName, Have_LKM"},
    };
}

QList<Case> planningCases(const TDM &dm)
{
    // The planning points select ends before any where or order by, so each case adds its own
    // tail.
    const QString pointColumns = dm.PlanOrdPointsDefSQL;
    return {
        {"planning: worker", "select " + kWorkerColumns + "from workers w where w.ID = :Worker_ID and  w.ISOLD = 0"},
        {"planning: worker jobs",
         "Select First 1000 ID, ORDER_POINT_ID, PAYED, (select Closed from CHECK_ORD_CLOSED(0, ORDER_POINT_ID)) IS_CLOSED, "
         "(select odr_id from order_points where order_points.id = ORDER_POINT_ID) Ord_ID, "
         "(select o.ord_datetime from orders o inner join order_points p on (p.odr_id = o.id) where p.id = ORDER_POINT_ID) ORD_DATE, "
         "WORKER_ID, (select workers.fio_short from workers where workers.id = worker_ID) WorkerName, "
         "(select Client_Sname from GET_CLIENT_BYPOINT(ORDER_POINT_ID)) Client_Name, SPEC_ID, START_TIME, END_TIME, HOURS, "
         "(Select Stavka from Get_DefJob_Stavka(Order_Point_ID,Spec_ID,Hours,Worker_ID, (select lastMonthHours from getworkedhours(Worker_ID)))) Stavka, "
         "UNIFORM, SHTRAF, TARIF, COMMS, UPDATEUSER_ID, (select LOGIN from users where Users.id = UPDATEUSER_ID) UserName, UPDATE_DATETIME "
         "from worker_jobs  where worker_ID  = :Worker_ID   order by ORD_DATE DESC, start_Time Desc, ID"},
        {"planning: worker jobs modify",
         "update WORKER_JOBS set PAYED = :PAYED, UPDATEUSER_ID = :UPDATEUSER_ID where ID = :OLD_ID"},
        {"planning: unpaid", "select sum(Tarif) from worker_jobs where payed <> 1 and Worker_ID = %WORKER%"},
        {"planning: worker by number",
         "Select ID, w.fio_short || '(№'|| (select UCHNUM from getuchnum(w.ID)) || ')' NAME from Workers w where ID = %WORKER% and IsOLD = 0"},
        {"planning: worker by name",
         "Select ID, w.fio_short || '(№'|| (select UCHNUM from getuchnum(w.ID)) || ')' NAME from Workers w where upper(w.fio_short) "
         "starting 'ПЕТ' and IsOLD = 0"},
        {"planning: points, no filter", pointColumns + " order by ord_dateTime, StartTime"},
        {"planning: points, every filter",
         pointColumns
             + " where  spec_ID = %SPEC% and   (ord_datetime between '01.05.2026' and '30.06.2026') and "
               "((select Client_ID from get_client_byord(ODR_ID)) = %CLIENT%) and   (STARTTIME between '06:00' and '20:00') and "
               " ((select FillStatus from get_ord_fillstate(op.id)) = 0) and  ((select FillStatus from get_ord_fillstate(op.id)) = 1)"
               " order by ord_dateTime, StartTime"},
        {"planning: point jobs",
         "select ID, ORDER_POINT_ID, WORKER_ID, (select Closed from CHECK_ORD_CLOSED(0, ORDER_POINT_ID)) IS_CLOSED, "
         "(select UchNum from getuchnum(Worker_ID)) UchNum, (select workers.fio_short from workers where workers.id = worker_ID) WorkerName, "
         "START_TIME, Spec_Id, (select Name from specs where specs.id = Spec_Id) specName, END_TIME, hours, Tarif, UNIFORM, "
         "(Select Stavka from Get_DefJob_Stavka(Order_Point_ID,Spec_ID,Hours,Worker_ID, (select lastMonthHours from getworkedhours(Worker_ID)))) Stavka, "
         "SHTRAF, COMMS, UPDATEUSER_ID, (select lastMonthHours from getworkedhours(Worker_ID)) lastMonthHours, "
         "(select LOGIN from users where Users.id = UPDATEUSER_ID) UserName, UPDATE_DATETIME "
         "from worker_jobs where ORDER_POINT_ID = :ORDER_POINT_ID order by ID Desc"},
        {"planning: point jobs modify",
         "update WORKER_JOBS set COMMS = :COMMS, END_TIME = :END_TIME, HOURS = :HOURS, START_TIME = :START_TIME, SHTRAF = :SHTRAF, "
         "TARIF = :TARIF, UPDATEUSER_ID = :UPDATEUSER_ID where ID = :OLD_ID"},
        {"worker selection: list and every filter",
         dm.WorkerSelectDefSql
             + " and ((select Res from check_worker_byclient(%CLIENT%, ID)) = 1) and GEND_ID = 1001 and  ((SELECT Res FROM "
               "CHECK_WORKER_BYSPEC(ID,%SPEC%)) =1) and DEPARTMENT_ID = 6001 and METRO_ID = 1 and HAVELKM = 1 and "
               "((extract(year from current_date) - extract(year from w.birthdate)) between 18 and 60)"},
    };
}

// Statements of the reports: client list, payroll and unpaid payroll with the shared tail, the
// payroll marking, client detail and its sums, payment summary, passport list and planning blank.
QList<Case> reportCases(const TDM &dm)
{
    // The shared middle of the sub-selects in the client-detail sums: the date range, the matching
    // department and closed orders. It ends with and so that the client condition can follow.
    const QString period =
        QStringLiteral(" between :Date1 and :Date2 and  r.client_dep_id = rp.Client_Dep_ID and o.is_closed = 1 and ");
    return {
        {"reports: clients", "Select ID, ShortName from Clietns where ISOLD = 0 order by clietns.ShortName"},
        {"payroll", dm.Rep_ZP_DefSQl + kReportTail.arg(QStringLiteral("%CLIENT%"))},
        {"unpaid payroll", dm.Rep_NetZP_DefSQl + kReportTail.arg(QStringLiteral("%CLIENT%"))},
        {"payroll marking", "Update worker_jobs wj set wj.payed = 1 where wj.id in (%JOB%) and wj.worker_id not in (0)"},
        {"client detail",
         "select r.id as Det_ID,\nORDER_ID,\nClient_ID,\nord_datetime,\nMANSNUM,\nHOURS,\n(hours * Mansnum) ManHours,\n"
         "(Select name from client_Deps where ID = CLIENT_DEP_ID) as Client_DEP,\nDOGOVOR_PRICE,\nCOMMS,\n"
         "(Summ - (summ*18/118) ) as Summ_NDS,\nSUMM\n\n\n"
         "from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where o.ord_datetime\n"
         " between :Date1 and :Date2 and o.client_id = :Client_ID and o.is_closed = 1 order by o.ord_datetime, ORDER_ID, Client_Dep"},
        {"client detail sums",
         "select  distinct\n      Client_Dep_ID as Dep_ID,\n"
         "      (Select name from client_Deps where ID = CLIENT_DEP_ID) as Client_DEP,\n"
         "     (select sum (r.mansnum) from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where o.ord_datetime\n"
         " between :Date1 and :Date2 and  r.client_dep_id = rp.Client_Dep_ID and o.is_closed = 1 and  o.client_id = od.client_id and r.dogovor_price = rp.dogovor_price ) MansSumm,\n"
         "       rp.dogovor_price,\n"
         "       (select sum (r.hours*r.mansnum) from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where o.ord_datetime\n"
             + period
             + "o.client_id = od.client_id and r.dogovor_price = rp.dogovor_price ) HoursSumm,\n"
               "       (select sum (r.Summ) from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where o.ord_datetime\n"
             + period
             + "o.client_id = od.client_id and r.dogovor_price = rp.dogovor_price ) PriceSumm,\n"
               "       ((select sum (r.Summ) from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where o.ord_datetime\n"
             + period
             + "o.client_id = od.client_id and r.dogovor_price = rp.dogovor_price)*18/118) NDS\n\n\n"
               "from ORDER_POINTS_REPORTS rp inner join orders od on (od.id = rp.order_id) where od.ord_datetime\n"
               " between :Date1 and :Date2 and od.is_closed = 1 and od.client_id = :Client_ID order by Client_Dep"},
        {"payment summary",
         "select cl.clientname,\n"
         "     (select sum(j.hours) from worker_jobs j inner join order_points op on (j.order_point_id = op.id)\n"
         "      inner join orders o on (o.id = op.odr_id) where o.ord_datetime between :date1 and :Date2\n"
         "      and j.payed = 1 and o.is_closed = 1 and o.client_id = :Client_ID) as J_Hours,\n"
         "     (select sum(j.tarif) from worker_jobs j inner join order_points op on (j.order_point_id = op.id)\n"
         "      inner join orders o on (o.id = op.odr_id) where o.ord_datetime between :date1 and :Date2\n"
         "      and j.payed = 1 and o.is_closed = 1 and o.client_id = :Client_ID) as J_Pay,\n"
         "      (select sum(j.Uniform) from worker_jobs j inner join order_points op on (j.order_point_id = op.id)\n"
         "      inner join orders o on (o.id = op.odr_id) where o.ord_datetime between :date1 and :Date2\n"
         "      and j.payed = 1 and o.is_closed = 1 and o.client_id = :Client_ID) as J_Uniform,\n"
         "      (select sum (r.mansnum) from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where o.ord_datetime\n"
         " between :Date1 and :Date2 and  o.client_id = :Client_ID and o.is_closed = 1  ) as D_MansSumm,\n"
         "      (select sum (r.hours) from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where o.ord_datetime\n"
         " between :Date1 and :Date2 and  o.client_id = :Client_ID and o.is_closed = 1   ) as  D_HoursSumm,\n"
         "       (select sum (r.Summ) from ORDER_POINTS_REPORTS r inner join orders o on (o.id = r.order_id) where o.ord_datetime\n"
         " between :Date1 and :Date2 and  o.client_id = :Client_ID and o.is_closed = 1   ) as  D_Summ\n\n"
         "from clietns cl where cl.id = :Client_ID"},
        {"passport list", "Select distinct w.id, op.odr_id, (select UchNum from GetUchNum(w.ID)) UchNum,  FIO,\n"
                          "       PHONE1, (select name from catalog where catalog.id = w.gend_id) as Gend_S,\n"
                          "       BIRTHDATE, BIRTH_PLACE, PASSPORT_SER, PASSPORT_NUM,\n"
                          "       PASSP_ORGAN, PASSPDATE, PASSP_ORG_COD,\n"
                          "       REG_ADRES, PROPISKA\n\n"
                          "       from workers w inner join worker_jobs wj on (wj.worker_id = w.id)\n"
                          "            inner join order_points op on (wj.order_point_id = op.id and op.odr_id = :Ord_ID )\n"
                          "            order by FIO"},
        {"planning blank",
         "Select\n(select UchNum from getuchnum(Worker_ID)) UchNum,\n"
         "(select workers.fio_short from workers where workers.id = worker_ID) WorkerName,\nSTART_TIME,\nEND_TIME,\nHOURS\n\n"
         "from worker_jobs wj where wj.order_point_id in (select id from order_points op where\n     op.odr_id = :Ord_ID) order by WorkerName"},
    };
}

// Statements of the catalogs tab, of index maintenance and of the system parameter. None of them
// needs the data module's texts.
QList<Case> catalogCases()
{
    return {
        {"catalogs: entries", "select *\n from catalog c where  c.catnum = :CatNum and ID > :CatNum * 10 order by ID"},
        {"catalogs: entry insert", "insert into CATALOG (CATNUM, ISOLD, NAME) values (:CATNUM, :ISOLD, :NAME)"},
        {"catalogs: entry modify", "update CATALOG set ISOLD = :ISOLD, NAME = :NAME where ID = :OLD_ID"},
        {"catalogs: stations", "Select * from METRO_STATIONS order by Name"},
        {"catalogs: station insert", "insert into METRO_STATIONS (ISOLD, NAME) values (:ISOLD, :NAME)"},
        {"catalogs: specialties", "select * from SPECS order by NAME"},
        {"catalogs: specialty insert", "insert into SPECS (ISOLD, NAME, WORKER_TAX_DEF) values (:ISOLD, :NAME, :WORKER_TAX_DEF)"},
        {"catalogs: specialty modify",
         "update SPECS set ISOLD = :ISOLD, NAME = :NAME, WORKER_TAX_DEF = :WORKER_TAX_DEF where ID = :OLD_ID"},
        {"catalogs: users", "select *  from Users  order by LOGIN"},
        {"catalogs: user insert", "insert into USERS (ISADMIN, LOGIN, PASS) values (:ISADMIN, :LOGIN, :PASS)"},
        {"catalogs: user modify", "update USERS set ISADMIN = :ISADMIN, LOGIN = :LOGIN, PASS = :PASS where ID = :OLD_ID"},
        {"catalogs: categories", "Select CatNum, CATNAME from CATALOG where EditableCat = 1"},
        {"catalogs: dismissed workers", "Select ID, fio_short from workers w where w.isold = 1"},
        {"catalogs: removed clients", "Select ID, ShortName from Clietns c where c.isold = 1"},
        {"catalogs: restore worker", "UPDATE Workers SET ISOLD = 0 WHERE ID = %WORKER%"},
        {"catalogs: restore client", "UPDATE CLIETNS SET ISOLD = 0 WHERE ID = %CLIENT%"},
        {"index maintenance: ordinary indexes",
         "select RDB$INDEX_NAME from RDB$INDICES  where RDB$INDEX_NAME not containing 'RDB$' and RDB$INDEX_NAME not containing "
         "'FK_' and RDB$INDEX_NAME not containing 'PK_' and RDB$UNIQUE_FLAG is null"},
        {"system parameter", "Select * from SYSTEM_PARAMS where Upper(Name) = Upper('DB_VER')"},
        {"system parameter update", "Update system_params s set s.\"VALUE\" = '7' where s.name = upper('DB_VER')"},
    };
}

// Single lookups and sign-in. None of them needs the data module's texts.
QList<Case> lookupCases()
{
    return {
        {"lookup: category entries",
         "select ID, NAME from catalog where catalog.catnum = 100 and catalog.id > catalog.catnum *10\n and ((isOLD is null) or (IsOLD = 0))"},
        {"lookup: parameter insert", "INSERT INTO SYSTEM_PARAMS (NAME, \"VALUE\") VALUES ('X', '1')"},
        {"lookup: client rate", "Select STAVKA from CLIENT_TAXES where CLient_ID = %CLIENT% and Spec_ID = %SPEC%"},
        {"lookup: specialty rate", "Select WORKER_TAX_DEF from specs where ID = %SPEC%"},
        {"sign-in", "select id,Login,IsAdmin from Users where Upper(Login) = Upper('director') and Pass = 'x'"},
        {"client contacts", "Select * from CLIENT_CONTACTS where CLIENT_ID = %CLIENT%"},
    };
}

// A small agency: one client with a department and a default rate, a closed
// order with a point, a worker with bank details and a job, a billing line.
class Statements : public ::testing::Test
{
protected:
    // Builds the agency with plain inserts and records each new key in ids under the name its
    // %NAME% placeholder uses. max(ID) reads back the newest key of the row just inserted.
    void SetUp() override
    {
        // The signed-in user's id becomes the creator and updater of the rows below.
        const qint64 user = db.signInAs("director", 1);
        db.exec("insert into CLIETNS (CLIENTNAME, SHORTNAME) values ('ООО Ромашка', 'Ромашка')");
        ids["CLIENT"] = db.scalar("select max(ID) from CLIETNS").toLongLong();
        db.exec(QStringLiteral("insert into CLIENT_DEPS (CLIENT_ID, NAME) values (%1, 'Склад')").arg(ids["CLIENT"]));
        const qint64 dep = db.scalar("select max(ID) from CLIENT_DEPS").toLongLong();
        db.exec("insert into METRO_STATIONS (NAME) values ('Сокол')");
        db.exec("insert into SPECS (NAME, WORKER_TAX_DEF) values ('Грузчик', 150)");
        ids["SPEC"] = db.scalar("select max(ID) from SPECS").toLongLong();
        // A client default rate of 200 for the specialty, for the lookup and order-rate cases.
        db.exec(QStringLiteral("insert into CLIENT_TAXES (CLIENT_ID, IS_COMMON, SPEC_ID, STAVKA) values (%1, 1, %2, 200)")
                    .arg(ids["CLIENT"])
                    .arg(ids["SPEC"]));
        // The order is dated 2026-06-01 and closed, so it falls inside the DATE1 to DATE2 range
        // and passes the reports' is_closed = 1 filters.
        db.exec(QStringLiteral("insert into ORDERS (CLIENT_ID, ORD_DATETIME, IS_CLOSED, CREATORUSER_ID, UPDATEUSER_ID) "
                               "values (%1, '2026-06-01', 1, %2, %2)")
                    .arg(ids["CLIENT"])
                    .arg(user));
        ids["ORDER"] = db.scalar("select max(ID) from ORDERS").toLongLong();
        db.exec(QStringLiteral(
                    "insert into ORDER_POINTS (ODR_ID, SPEC_ID, GEND_ID, STARTTIME, ENDTIME, PLANWORKERSNUM, UPDATEUSER_ID) "
                    "values (%1, %2, 1001, '09:00', '14:00', 2, %3)")
                    .arg(ids["ORDER"])
                    .arg(ids["SPEC"])
                    .arg(user));
        ids["POINT"] = db.scalar("select max(ID) from ORDER_POINTS").toLongLong();
        // No WORKER_SPECS row is added for this worker, so the specialty check in the
        // worker-selection case fails and that case reads no row.
        db.exec(
            "insert into WORKERS (FIO, FIO_SHORT, GEND_ID, BIRTHDATE, BANKNAME, WSTATUS_ID, DEPARTMENT_ID, COMPUSERLEVEL_ID, PHONE1) "
            "values ('Петров Пётр Петрович', 'Петров П.П.', 1001, '1990-03-15', 'Сбербанк', 4001, 6001, 2002, '+7 900 000-00-00')");
        ids["WORKER"] = db.scalar("select max(ID) from WORKERS").toLongLong();
        // Two unpaid jobs at 1000 on the point, one of five hours and one of none. ids["JOB"]
        // keeps the second.
        for (int i = 0; i < 2; ++i) {
            db.exec(
                QStringLiteral("insert into WORKER_JOBS (ORDER_POINT_ID, WORKER_ID, SPEC_ID, START_TIME, END_TIME, HOURS, TARIF, "
                               "SHTRAF, PAYED, UPDATEUSER_ID) values (%1, %2, %3, '09:00', '14:00', %4, 1000, 0, 0, %5)")
                    .arg(ids["POINT"])
                    .arg(ids["WORKER"])
                    .arg(ids["SPEC"])
                    .arg(i == 0 ? 5 : 0)
                    .arg(user));
        }
        ids["JOB"] = db.scalar("select max(ID) from WORKER_JOBS").toLongLong();
        // Billing line with a department. The line below has none, so the client detail reads two
        // lines and the department-grouped sums give two rows.
        db.exec(
            QStringLiteral(
                "insert into ORDER_POINTS_REPORTS (ORDER_ID, CLIENT_DEP_ID, MANSNUM, HOURS, DOGOVOR_PRICE, SUMM, UPDATEUSER_ID) "
                "values (%1, %2, 2, 5, 300, 3000, %3)")
                .arg(ids["ORDER"])
                .arg(dep)
                .arg(user));
        // No UPDATEUSER_ID here: the second line has no updater, unlike every other row.
        db.exec(QStringLiteral("insert into ORDER_POINTS_REPORTS (ORDER_ID, MANSNUM, HOURS, DOGOVOR_PRICE, SUMM) "
                               "values (%1, 1, 4, 300, 1200)")
                    .arg(ids["ORDER"]));
    }

    // A value for each parameter name that the statements use.
    QVariant paramValue(const QString &name) const
    {
        // Values from values come first, so a dataset's own key can override the defaults below.
        if (values.contains(name)) { return values.value(name); }
        // The dates bracket the order's 2026-06-01.
        if (name == "DATE1") { return QDate(2026, 5, 1); }
        if (name == "DATE2") { return QDate(2026, 6, 30); }
        if (name == "CATNUM") { return 400; }
        if (name == "CLIENT_ID") { return ids["CLIENT"]; }
        if (name == "ORD_ID" || name == "ORDER_ID") { return ids["ORDER"]; }
        if (name == "WORKER_ID" || name == "WORKERID") { return ids["WORKER"]; }
        if (name == "ORDER_POINT_ID") { return ids["POINT"]; }
        if (name == "LASTMONTHHOURS") { return 0; }
        // An unknown name gives an invalid QVariant, which tryStatement reports as a missing test
        // value instead of binding null.
        return {};
    }

    // Prepares the statement; a select is also run to its end. Returns the
    // server's refusal, or an empty text; rows counts the rows read.
    QString tryStatement(const Case &c, int &rows) { return tryStatement(c.sql, rows); }

    // The same for a statement text; columns gets the names of a select's
    // columns, firstRow the values of its first row.
    QString tryStatement(QString sql, int &rows, QStringList *columns = nullptr, QList<QVariant> *firstRow = nullptr)
    {
        // Placeholders are replaced first, for example %CLIENT% with the client's key, and only
        // then do the :names become ? in order.
        for (auto it = ids.cbegin(); it != ids.cend(); ++it) { sql.replace("%" + it.key() + "%", QString::number(it.value())); }
        const ParsedSql parsed = parseNamedParams(sql);
        // A snapshot transaction of its own, rolled back at the end, so nothing a statement does
        // stays in the database for the next case.
        Transaction tr(db.dm().DB, QStringLiteral("StatementsTr"), Isolation::Snapshot);
        try {
            // A refusal while preparing throws DbError, and its message becomes the result.
            Statement st(db.dm().DB, &tr, parsed.sql);
            // Only a select gets parameter values and is run. Other statements are only prepared,
            // so their parameters need no test values.
            if (st.isSelect()) {
                for (int i = 0; i < parsed.names.size(); ++i) {
                    const QVariant v = paramValue(parsed.names.at(i));
                    // Returns at the first parameter without a test value, before anything is run.
                    if (!v.isValid()) { return "no test value for :" + parsed.names.at(i); }
                    st.setParam(i, v);
                }
                st.openCursor();
                if (columns) { *columns = st.columnNames(); }
                while (st.fetch()) {
                    // firstRow is taken only while rows is still 0, so callers must pass rows at
                    // 0.
                    if (firstRow && rows == 0) { *firstRow = st.row(); }
                    ++rows;
                }
                st.closeCursor();
            }
            tr.rollback();
        } catch (const DbError &e) {
            return e.message();
        }
        return {};
    }

    // Every case must be accepted. A failure names the case and gives the server's text.
    void checkAll(const QList<Case> &cases)
    {
        for (const Case &c : cases) {
            int rows = 0;
            const QString refused = tryStatement(c, rows);
            EXPECT_TRUE(refused.isEmpty()) << c.name << ": " << refused.toStdString();
        }
    }

    // Runs the named case and returns its row count. It gives -1, with a failure, when no case has
    // that name.
    int rowsOf(const QList<Case> &cases, const char *name)
    {
        for (const Case &c : cases) {
            if (qstrcmp(c.name, name) == 0) {
                int rows = 0;
                EXPECT_EQ(tryStatement(c, rows), QString()) << name;
                return rows;
            }
        }
        ADD_FAILURE() << "no statement " << name;
        return -1;
    }

    TestDb db;
    // Agency keys by placeholder name, filled in SetUp.
    QMap<QString, qint64> ids;
    // Parameter values that stand before those of paramValue.
    QMap<QString, QVariant> values;
};

}   // namespace

TEST_F(Statements, OrdersJobsAndBilling)
{
    checkAll(orderCases(db.dm()));
    // The counts give one row, the job list and the availability search see the jobs.
    EXPECT_EQ(rowsOf(orderCases(db.dm()), "order counts"), 1);
    // Both jobs, the zero-hour one included.
    EXPECT_EQ(rowsOf(orderCases(db.dm()), "jobs: select"), 2);
    // The 09:00 to 14:00 job on 01.06.2026 lies within the searched 04:00 to 18:59:59 window.
    EXPECT_EQ(rowsOf(orderCases(db.dm()), "availability search"), 1);
}

TEST_F(Statements, Planning)
{
    checkAll(planningCases(db.dm()));
    // Both of the worker's jobs.
    EXPECT_EQ(rowsOf(planningCases(db.dm()), "planning: worker jobs"), 2);
    // The agency's one point.
    EXPECT_EQ(rowsOf(planningCases(db.dm()), "planning: points, no filter"), 1);
    // No row, because the worker has no WORKER_SPECS row for the specialty.
    EXPECT_EQ(rowsOf(planningCases(db.dm()), "worker selection: list and every filter"), 0);
}

TEST_F(Statements, Reports)
{
    checkAll(reportCases(db.dm()));
    // One row for each of the two jobs.
    EXPECT_EQ(rowsOf(reportCases(db.dm()), "payroll"), 2);
    // Both billing lines of the closed order.
    EXPECT_EQ(rowsOf(reportCases(db.dm()), "client detail"), 2);
    // One row for the line with a department and one for the line without.
    EXPECT_EQ(rowsOf(reportCases(db.dm()), "client detail sums"), 2);
    // distinct folds the worker's two jobs into one row.
    EXPECT_EQ(rowsOf(reportCases(db.dm()), "passport list"), 1);
}

TEST_F(Statements, LookupsAndSignIn)
{
    checkAll(lookupCases());
    // The director user made by signInAs in SetUp must be found.
    EXPECT_EQ(rowsOf(lookupCases(), "sign-in"), 1);
}

// Every dataset of the data module, found among its children: its select is
// run, its refresh and save statements prepared, and every parameter of
// those names a field of the row (or the field's old value).
TEST_F(Statements, EveryDatasetOfTheDataModule)
{
    // Rows read by each dataset's select, by dataset name, for the checks at the end.
    QMap<QString, int> rowsRead;
    // findChildren searches the data module's whole object tree by default.
    for (Dataset *d : db.dm().findChildren<Dataset *>()) {
        // The shared one-shot queries get their text when they are used.
        if (d->selectSql().trimmed().isEmpty()) { continue; }
        const std::string name = d->name().toStdString();
        int rows = 0;
        QStringList fields;
        QList<QVariant> first;
        // The select is run on the agency, and its column names and first row are kept for the
        // checks below.
        const QString refused = tryStatement(d->selectSql(), rows, &fields, &first);
        EXPECT_EQ(refused, QString()) << name << ": select";
        rowsRead[d->name()] = rows;
        // The refresh reads the first row back by its key.
        const QVariant key = first.value(fields.indexOf(d->keyField()));
        // The key overrides paramValue in this dataset's statements, so the refresh reads back the
        // first row.
        values.insert(d->keyField(), key.isNull() ? QVariant(0) : key);
        const std::pair<const char *, QString> statements[] = {
            {"refresh", d->refreshSql()}, {"modify", d->modifySql()}, {"insert", d->insertSql()}, {"delete", d->deleteSql()}};
        for (const auto &[kind, sql] : statements) {
            if (sql.isEmpty()) { continue; }
            int read = 0;
            QStringList readBack;
            EXPECT_EQ(tryStatement(sql, read, &readBack), QString()) << name << ": " << kind;
            // A real key must read back exactly one row.
            if (kind == std::string_view("refresh") && !key.isNull()) { EXPECT_EQ(read, 1) << name << ": the row read back"; }
            // A list read by key has the fields of its full read, the current row's.
            if (kind == std::string_view("refresh") && d->readsRowByKey()) {
                for (const QString &f : std::as_const(readBack)) {
                    if (!fields.contains(f)) { fields << f; }
                }
            }
            // When the select was refused its columns are unknown, so the parameter check is
            // skipped.
            if (!refused.isEmpty()) { continue; }
            for (const QString &param : parseNamedParams(sql).names) {
                // A parameter OLD_X names the old value of field X, so it is checked as X.
                const QString field = param.startsWith(QLatin1String("OLD_")) ? param.mid(4) : param;
                EXPECT_TRUE(fields.contains(field))
                    << name << ": " << kind << " uses :" << param.toStdString() << ", which the select does not read";
            }
        }
        // Cleared so that one dataset's key is not bound in the next dataset's statements.
        values.clear();
        // A dataset that saves rows has statements for every way of saving;
        // the catalogs tab's users are never removed, and the planning tab's
        // jobs of a point are never created through that list.
        if (!d->isReadOnly()) {
            EXPECT_FALSE(d->modifySql().isEmpty()) << name;
            // Plan_PointJobs_Q is the only one allowed no insert, and Sprav_Users_Q the only one
            // allowed no delete.
            EXPECT_EQ(d->insertSql().isEmpty(), d->name() == QLatin1String("Plan_PointJobs_Q")) << name;
            EXPECT_EQ(d->deleteSql().isEmpty(), d->name() == QLatin1String("Sprav_Users_Q")) << name;
        }
    }
    // The walk reaches every subsystem's datasets; the agency's rows are read.
    EXPECT_EQ(rowsRead.value("Gend_Cat_Q", -1), 2);
    EXPECT_EQ(rowsRead.value("WorkersList_Q", -1), 1);
    EXPECT_EQ(rowsRead.value("WorkerSelected_Q", -1), 1);
    EXPECT_EQ(rowsRead.value("ClientsList_Q", -1), 1);
    EXPECT_EQ(rowsRead.value("ClientDeps_Q", -1), 1);
    EXPECT_EQ(rowsRead.value("Plan_Ord_Points_Q", -1), 1);
    EXPECT_EQ(rowsRead.value("Rep_ZP_Q", -1), 2);
    EXPECT_EQ(rowsRead.value("Rep_NetZP_Q", -1), 2);
}

TEST_F(Statements, CatalogsAndIndexMaintenance)
{
    checkAll(catalogCases());
    // Every ordinary index (by the names that maintenance goes by) can be
    // switched off and on again, and every index takes new statistics.
    Dataset *q = db.dm().CustRQuery;
    // Reads one column through the shared query, committing the read transaction first if it is
    // active. Unlike names, it does not trim.
    auto indexNames = [&](const QString &sql) {
        QStringList out;
        db.dm().CustRTr->commitIfActive();
        q->setSelectSql(sql);
        q->open();
        q->fetchAll();
        for (int r = 0; r < q->rowCount(); ++r) { out << q->value(r, 0).toString(); }
        q->close();
        return out;
    };
    // The server stores 0, not null, as the unique flag of a plain index, so
    // the ordinary ones are read here with either.
    const QStringList ordinary = indexNames(
        "select RDB$INDEX_NAME from RDB$INDICES  where RDB$INDEX_NAME not containing 'RDB$' and RDB$INDEX_NAME not containing "
        "'FK_' and RDB$INDEX_NAME not containing 'PK_' and coalesce(RDB$UNIQUE_FLAG, 0) = 0");
    // The names are joined because they may come padded with blanks, which an exact comparison
    // would miss.
    EXPECT_TRUE(ordinary.join(' ').contains(QStringLiteral("ORDERS_IDX1")));
    for (const QString &name : ordinary) {
        // Each ordinary index is switched off and on again, and a failure names the index.
        EXPECT_NO_THROW(db.exec("alter index " + name + " inactive")) << name.toStdString();
        EXPECT_NO_THROW(db.exec("alter index " + name + " active")) << name.toStdString();
    }
    // Statistics are recomputed for every index, system ones included.
    for (const QString &name : indexNames("select RDB$INDEX_NAME from RDB$INDICES")) {
        EXPECT_NO_THROW(db.exec("SET STATISTICS INDEX  " + name)) << name.toStdString();
    }
}
