#pragma once

// Message boxes in tests. Tests run with the message layer in test mode: no
// box is shown; each takes the next answer queued with Msg::queueAnswer (a
// box with only OK needs none, an unanswered question gets No) and is
// recorded as "caption|text" in Msg::log().

#include <QString>

namespace Boxes {

// Forgets the boxes shown and drops answers and files queued but not taken.
void reset();
// True when a box whose "caption|text" contains `part` was shown.
bool shown(const QString &part);
// True when a box with exactly this text was shown, whatever its caption.
bool shownText(const QString &text);
// How many boxes whose "caption|text" contains `part` were shown.
int count(const QString &part);
// Every box shown, one a line: for failure messages.
QString all();

}   // namespace Boxes

// Boxes start and end clean around the life of this object (a member of a
// fixture, or a local of a test).
class CleanBoxes
{
public:
    CleanBoxes() { Boxes::reset(); }
    ~CleanBoxes() { Boxes::reset(); }
    CleanBoxes(const CleanBoxes &) = delete;
    CleanBoxes &operator=(const CleanBoxes &) = delete;
};
