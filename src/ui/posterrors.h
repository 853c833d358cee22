#pragma once

#include "dataset.h"

// The two "Ошибка сохранения" boxes and the post-error handling of datasets:
// the box, the server's text in the status pane (TDM::statusMessage), the
// save aborted quietly and the row kept in editing.
void PostErrorOnCard();
void PostErrorOnTable();

enum class PostErrorKind {
    Card,                // PostErrorOnCard, always
    Table,               // PostErrorOnTable, always
    TableUnlessCancel,   // PostErrorOnTable unless DM->PostCancel (which is cleared)
    Rates,               // the duplicate box when the message holds "UNIQUE", else the table box
};
void installPostError(Dataset *ds, PostErrorKind kind);
