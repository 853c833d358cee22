/*
 * Shows the warning box for a dataset row that the server refused to post, in one of four wordings
 * chosen by PostErrorKind. installPostError gives the dataset a handler that first sends the
 * server's message to the status bar through DM, then shows the box for its kind.
 */
#include "posterrors.h"

#include "messages.h"
#include "tdm.h"

// The boxes separate their lines with "\n" (a carriage return alone would not
// break the line in a Qt box); the message log records the same text.
namespace {
const QString SaveErrorCaption = QStringLiteral("Ошибка сохранения");
const QString Unfilled = QStringLiteral("Не заполнены обязательные параметры записи!");
} // namespace

void PostErrorOnCard()
{
    Msg::warning(SaveErrorCaption, Unfilled + QLatin1Char('\n') + QStringLiteral("Завершите внесение данных либо отмените изменения.")
                                       + QLatin1Char('\n') + QStringLiteral("Обязательные поля помечены красным."));
}

void PostErrorOnTable()
{
    Msg::warning(SaveErrorCaption,
                 Unfilled + QLatin1Char('\n') + QStringLiteral("Завершите внесение данных, либо отмените изменения (Esc)."));
}

void installPostError(Dataset *ds, PostErrorKind kind)
{
    // kind is captured by value, so each dataset keeps the wording it was installed with. Calling
    // this again on the same dataset replaces the handler.
    ds->onPostError = [kind](Dataset &, const DbError &e) {
        if (DM) { emit DM->statusMessage(e.message()); }
        switch (kind) {
        case PostErrorKind::Card:
            PostErrorOnCard();
            break;
        case PostErrorKind::Table:
            PostErrorOnTable();
            break;
        case PostErrorKind::TableUnlessCancel:
            // PostCancel works once: when set, this refusal is passed over silently and the flag
            // is cleared, so the next refusal shows the box again.
            if (DM && DM->PostCancel) {
                DM->PostCancel = false;
            } else {
                PostErrorOnTable();
            }
            break;
        case PostErrorKind::Rates:
            // A refusal whose server message contains "UNIQUE" is taken as a duplicate
            // specialization and gets its own wording. Any other error gets the ordinary table
            // box.
            if (e.message().contains(QLatin1String("UNIQUE"))) {
                Msg::warning(SaveErrorCaption, QStringLiteral("Обнаружен дубль специализаций! Проверьте записи либо отмените "
                                                              "последние изменения (ESC)."));
            } else {
                PostErrorOnTable();
            }
            break;
        }
    };
}
