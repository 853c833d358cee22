// Datasets whose designed texts start-up saves.
#include "tdm.h"

void TDM::createStartupDatasets()
{
}
