#pragma once

#include "dberror.h"

class Dataset;

// What a save refused by the server was about, said to the user in Russian:
// another user holding or having changed the record, a text too long for its
// field, a full disk, a read-only database. Empty when the refusal is about a
// missing or invalid value (the screens' required-fields box says that).
QString SaveRefusalText(const DbError &error, const Dataset *dataset = nullptr);

// What the user is told when the server of the database went away (a lost
// connection): the caption of its box, and the text, which says what became
// of the work and how to go on.
QString ConnectionLostCaption();
QString ConnectionLostText(bool whileSaving);
