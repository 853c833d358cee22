#include "widgethelpers.h"
