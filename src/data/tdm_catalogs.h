#pragma once

class Dataset;
class Transaction;

// The catalogs: the lookup lists that screens choose from (specialties,
// statuses, users, genders, departments, stations, computer skills, no/yes),
// all read in one transaction and refreshed together.
struct TdmCatalogs
{
    Transaction *CatalogTr = nullptr;
    Dataset *SpecsCat = nullptr, *WorkerStatus_Cat_Q = nullptr, *UsersCat = nullptr, *GendF_Cat = nullptr, *Gend_Cat_Q = nullptr,
            *WorkerDeps_Cat_Q = nullptr, *Metro_Cat_Q = nullptr, *CompUser_Cat_Q = nullptr, *YESNO_CAT_Q = nullptr;
    // The category a new catalog entry goes to.
    int SpravInsertCatNum = 0;
};
