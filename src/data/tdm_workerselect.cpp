// Datasets of the worker selection dialog: the filtered list and the
// highlighted worker. Both only read; their transactions roll back when
// their last dataset closes.
#include "tdm.h"

void TDM::createWorkerSelectDatasets()
{
    // Made with the start-up datasets; its designed text is the base every
    // filter is appended to.
    WorkerSelectList_Q->setReadOnly(true);
    if (WorkerSelectDefSql.isEmpty()) { WorkerSelectDefSql = WorkerSelectList_Q->selectSql(); }

    WorkerSelected_Q = new Dataset(DB, WorkerSelected_Tr, QStringLiteral("WorkerSelected_Q"), this);
    WorkerSelected_Q->setReadOnly(true);
    // The card's columns, the telephones joined for the summary, and the hours.
    QString sql = workerCardColumnsSql();
    sql.insert(sql.lastIndexOf(QLatin1Char('\n')), QStringLiteral(
        ",\n  (coalesce(PHONE1, '') || ' ' || coalesce(PHONE2, '') || ' ' || coalesce(PHONE3, '') || ' ' || coalesce(PHONEDOM, '')) as Phones,\n"
        "  (select CurMonthHours from GETWORKEDHOURS(w.ID)) as CurMonthHours,\n"
        "  (select lastMonthHours from GETWORKEDHOURS(w.ID)) as lastMonthHours"));
    WorkerSelected_Q->setSelectSql(sql + QStringLiteral("from workers w where  w.id = :worker_Id"));
}
