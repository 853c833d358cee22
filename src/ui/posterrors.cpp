/*
 * Builds the two standard save-failure warnings and installs on a dataset a post-error handler
 * that chooses between them. The handler first puts the server's message in the status pane. It
 * then asks SaveRefusalText for a specific explanation and, if there is one, shows that instead of
 * any kind-specific box. Otherwise the PostErrorKind fixed at install time decides the box.
 * TableUnlessCancel stays silent once while DM->PostCancel is set, and clears the flag.
 */
#include "posterrors.h"

#include "messages.h"
#include "saverefusal.h"
#include "tdm.h"

// The boxes separate their lines with "\n" (a carriage return alone would not
// break the line in a Qt box); the message log records the same text.
namespace {
const QString SaveErrorCaption = QStringLiteral("Ошибка сохранения");
const QString Unfilled = QStringLiteral("Не заполнены обязательные параметры записи!");
}   // namespace

void PostErrorOnCard()
{
    Msg::warning(SaveErrorCaption, Unfilled + QLatin1Char('\n')
                                       + QStringLiteral("Завершите внесение данных либо отмените изменения.") + QLatin1Char('\n')
                                       + QStringLiteral("Обязательные поля помечены красным."));
}

void PostErrorOnTable()
{
    Msg::warning(SaveErrorCaption,
                 Unfilled + QLatin1Char('\n') + QStringLiteral("Завершите внесение данных, либо отмените изменения (Esc)."));
}

void installPostError(Dataset *ds, PostErrorKind kind)
{
    // kind is captured by value, so each handler keeps the kind given here. Installing again on
    // the same dataset replaces the earlier handler.
    ds->onPostError = [kind](Dataset &d, const DbError &e) {
        // DM is checked on every call; without it the status line is skipped, but the boxes are
        // still shown.
        if (DM) { emit DM->statusMessage(e.message()); }
        // A refusal that is not about a missing value says what really happened.
        if (const QString why = SaveRefusalText(e, &d); !why.isEmpty()) {
            // For TableUnlessCancel a pending cancel silences even the specific refusal text, and
            // it consumes the flag.
            if (kind == PostErrorKind::TableUnlessCancel && DM && DM->PostCancel) {
                DM->PostCancel = false;
                return;
            }
            Msg::warning(SaveErrorCaption, why);
            return;
        }
        switch (kind) {
        case PostErrorKind::Card:
            PostErrorOnCard();
            break;
        case PostErrorKind::Table:
            PostErrorOnTable();
            break;
        case PostErrorKind::TableUnlessCancel:
            if (DM && DM->PostCancel) {
                DM->PostCancel = false;
            } else {
                PostErrorOnTable();
            }
            break;
        case PostErrorKind::Rates:
            // A unique-constraint failure is recognised only by the literal, case-sensitive text
            // UNIQUE in the server's message. Any other wording falls through to the table box.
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
