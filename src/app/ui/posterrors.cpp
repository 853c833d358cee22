#include "posterrors.h"
