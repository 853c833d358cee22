// Datasets of the client register, contacts, rates and departments.
#include "tdm.h"

void TDM::createClientDatasets()
{
}
