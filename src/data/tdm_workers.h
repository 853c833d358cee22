#pragma once

#include <QString>

class Dataset;
class Transaction;

// The workers: the register with a worker's card and scans, his specialties
// and comments, and the lists of the worker selection dialog.
struct TdmWorkers
{
    Transaction *WorkerTr = nullptr, *WorkerSpecs_Tr = nullptr, *WorkerComms_Tr = nullptr, *WorkerSelected_Tr = nullptr,
                *WorkerSelectList_Tr = nullptr;
    Dataset *WorkersList_Q = nullptr, *WorkerDocs_Q = nullptr, *WorkerSpecs_Q = nullptr, *WorkerComms_Q = nullptr,
            *WorkerSelectList_Q = nullptr, *WorkerSelected_Q = nullptr;
    // The selection list's designed text, which every filter is appended to.
    QString WorkerSelectDefSql;
    bool DoWorkerCheck = false;

    // "select ID, UchNum, ... DEPARTMENT_S" of a worker card, ending with a line break.
    static QString workerCardColumnsSql();
};
