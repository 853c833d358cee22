// The orders tab's transactions; its datasets are defined here as they come.
#include "tdm.h"

void TDM::createOrderDatasets()
{
    MenOdrTr = makeTr(QStringLiteral("MenOdrTr"), Isolation::Snapshot, AutoStop::RollbackRetaining);
    Men_OrdPoints_Tr = makeTr(QStringLiteral("Men_OrdPoints_Tr"), Isolation::Snapshot, AutoStop::RollbackRetaining);
    Men_OrdReports_Tr = makeTr(QStringLiteral("Men_OrdReports_Tr"), Isolation::Snapshot, AutoStop::None);
    Men_Jobs_Tr = makeTr(QStringLiteral("Men_Jobs_Tr"), Isolation::Snapshot, AutoStop::RollbackRetaining);
    MenWorker_Tr = makeTr(QStringLiteral("MenWorker_Tr"), Isolation::ReadCommittedReadOnly, AutoStop::Rollback);
    // Read committed without record versions would wait on our own uncommitted rows.
    Counts_Tr = makeTr(QStringLiteral("Counts_Tr"), Isolation::ReadCommittedReadOnly, AutoStop::RollbackRetaining);
}
