#pragma once

#include <QString>

class Dataset;
class Transaction;

// The catalogs: the lookup lists that screens choose from (specialties,
// statuses, users, genders, departments, stations, computer skills, no/yes),
// all read in one transaction and refreshed together, and the catalogs tab's
// editable lists (a category's entries, stations, specialties, users), which
// share that transaction and so are committed with every refresh.
struct TdmCatalogs
{
    Transaction *CatalogTr = nullptr;
    Dataset *SpecsCat = nullptr, *WorkerStatus_Cat_Q = nullptr, *UsersCat = nullptr, *GendF_Cat = nullptr, *Gend_Cat_Q = nullptr,
            *WorkerDeps_Cat_Q = nullptr, *Metro_Cat_Q = nullptr, *CompUser_Cat_Q = nullptr, *YESNO_CAT_Q = nullptr;
    // The category a new catalog entry goes to.
    int SpravInsertCatNum = 0;

    // The catalogs tab's lists. The users' list carries the calculated field
    // NEW_PASS: a password typed for the row, which the screen turns into the
    // stored hash before the row is saved (the stored PASS is never shown).
    Dataset *Sprav_CATALOG_Q = nullptr, *Sprav_Metro_Q = nullptr, *Sprav_Specs_Q = nullptr, *Sprav_Users_Q = nullptr;
    static constexpr const char *NewPassField = "NEW_PASS";
};
