#include "gridstyles.h"
