// Datasets of the worker register, photos and scans, specialties and comments
// and the worker selection dialog.
#include "tdm.h"

void TDM::createWorkerDatasets()
{
}
