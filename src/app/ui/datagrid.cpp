#include "datagrid.h"
