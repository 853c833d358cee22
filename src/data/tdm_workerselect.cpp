// Datasets of the worker selection dialog.
#include "tdm.h"

void TDM::createWorkerSelectDatasets()
{
}
