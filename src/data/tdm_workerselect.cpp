// Datasets of the worker selection dialog: the filtered list and the
// highlighted worker. Both only read; their transactions roll back when
// their last dataset closes.
#include "tdm.h"

void TDM::createWorkerSelectDatasets()
{
    if (!WorkerSelectList_Q) {
        // Normally made with the start-up datasets; its designed text is the
        // base every filter is appended to.
        WorkerSelectList_Q = new Dataset(DB, WorkerSelectList_Tr, QStringLiteral("WorkerSelectList_Q"), this);
        WorkerSelectList_Q->setSelectSql(QStringLiteral(
            "\n"
            "Select ID, (select UchNum from GetUchNum(ID)) UchNum, FIO_SHORT\n"
            "    \n"
            "    from workers w where  w.ISOLD = 0"));
    }
    WorkerSelectList_Q->setReadOnly(true);
    if (WorkerSelectDefSql.isEmpty()) { WorkerSelectDefSql = WorkerSelectList_Q->selectSql(); }

    if (!WorkerSelected_Q) {
        WorkerSelected_Q = new Dataset(DB, WorkerSelected_Tr, QStringLiteral("WorkerSelected_Q"), this);
    }
    WorkerSelected_Q->setReadOnly(true);
    WorkerSelected_Q->setSelectSql(QStringLiteral(
        "Select ID, (select UchNum from GetUchNum(ID)) UchNum, FIO, FIO_SHORT, PHONE1, PHONE2, PHONE3, PhoneDom,\n"
        "  (coalesce(PHONE1, '') || ' ' || coalesce(PHONE2, '') || ' ' || coalesce(PHONE3, '') || ' ' || coalesce(PHONEDOM, '')) as Phones,\n"
        "  EMAIL1, EMAIL2, COMMS, GEND_ID,\n"
        "  (select name from catalog where catalog.id = w.gend_id) as Gend_S,\n"
        "  BIRTHDATE,\n"
        "  (extract(year from current_date) - extract(year from w.birthdate)) as AGE_S,\n"
        "  BIRTH_PLACE, PASSPORT_SER, PASSPORT_NUM, PASSP_ORGAN, PASSPDATE, PASSP_ORG_COD, REG_ADRES, PROPISKA,\n"
        "  FACT_ADRES, METRO_ID,\n"
        "  (select name from metro_stations where metro_stations.id = w.Metro_Id) as Metro_S,\n"
        "  FOTO, EMPLOYEDDATE, EDUCATION_COMMS, COMPUSERLEVEL_ID,\n"
        "  (select name from catalog where catalog.id = w.COMPUSERLEVEL_ID) as CompUsetLevel_S,\n"
        "  HAVELKM, LKMDATE, BANKCARD, BANKBILL, WROST, WSIZE, ISFREECAND, WSTATUS_ID, EDUC_CENTR, EDUC_ENDDATE,\n"
        "  EDUC_SPEC, ISOLD,\n"
        "  (select name from catalog where catalog.id = w.WSTATUS_ID) as WStatus_S,\n"
        "  WSTATUS_DT, BANKNAME, DEPARTMENT_ID,\n"
        "  (select name from catalog where catalog.id = w.DEPARTMENT_ID) as DEPARTMENT_S,\n"
        "  (select CurMonthHours from GETWORKEDHOURS(w.ID)) as CurMonthHours,\n"
        "  (select lastMonthHours from GETWORKEDHOURS(w.ID)) as lastMonthHours\n"
        "from workers w where  w.id = :worker_Id"));
}
