#pragma once

#include "money.h"

#include <QVariant>

// The money rules of jobs and billing lines, on exact fixed-point amounts.
namespace JobPay {

// An amount read from a row: empty (null) counts as 0.
Money moneyOf(const QVariant &v);

// Pay of a job: the gross amount for its hours less fine and uniform.
Money pay(Money stavka, Money shtraf, Money uniform);

// Pay of a job when the order's rates changed: a job without hours gets 0
// (not minus fine and uniform), any other the pay rule.
Money bulkPay(Money hours, Money stavka, Money shtraf, Money uniform);

// Amount of a billing line: persons x hours x contract price, rounded once to
// four decimals (an exact half to the even neighbour).
Money lineSum(qint64 mansNum, Money hours, Money price);

// Man-hours of a billing line.
Money mansHours(qint64 mansNum, Money hours);

}   // namespace JobPay
