// Datasets of worker specialties and comments.
#include "tdm.h"

void TDM::createWorkerSpecsDatasets()
{
}
