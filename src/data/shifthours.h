#pragma once

#include "money.h"

#include <QTime>

// Hours of a shift: whole minutes from start to end (the end on the next day
// when it is not after the start), in hours rounded to two decimals; equal
// times give 0.
Money shiftHours(const QTime &start, const QTime &end);
