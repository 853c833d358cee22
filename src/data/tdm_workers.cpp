// Datasets of the worker register, photos and scans.
#include "tdm.h"

void TDM::createWorkerDatasets()
{
    createWorkerSpecsDatasets();
    createWorkerSelectDatasets();
}
