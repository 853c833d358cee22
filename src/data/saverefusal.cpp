/*
 * Turns database errors into messages for the user: a fixed text for a lost connection and, for a
 * failed save, a text chosen by engine error code or by message content. An empty result means
 * that no specific explanation fits.
 */
#include "saverefusal.h"

#include "dataset.h"

namespace {
// Engine error codes.
constexpr long Deadlock = 335544336;           // deadlock
constexpr long LockConflict = 335544345;       // lock conflict on no wait transaction
constexpr long UpdateConflict = 335544451;     // update conflicts with concurrent update
constexpr long LockTimeout = 335544510;        // lock time-out on wait transaction
constexpr long ReadOnlyDatabase = 335544765;   // attempted update on read-only database
constexpr long TruncationLimits = 335545033;   // expected length N, actual M
}   // namespace

QString ConnectionLostCaption() { return QStringLiteral("Нет связи с сервером базы данных"); }

QString ConnectionLostText(bool whileSaving)
{
    // whileSaving chooses only the first sentence; the rest is the same for both cases.
    return (whileSaving ? QStringLiteral("Нет связи с сервером базы данных: изменения не сохранены, они остаются на экране.\n")
                        : QStringLiteral("Нет связи с сервером базы данных: действие не выполнено.\n"))
           + QStringLiteral("Всё, что было сохранено раньше, осталось в базе данных.\n"
                            "Когда сервер снова будет доступен, повторите действие: программа соединится с ним заново.");
}

QString SaveRefusalText(const DbError &e, const Dataset *ds)
{
    // Connection loss is tested first, so it wins over any code the error also carries.
    if (e.isConnectionLost()) { return ConnectionLostText(true); }
    // All four conflict codes give the same advice to re-enter the changes.
    if (e.hasCode(Deadlock) || e.hasCode(LockConflict) || e.hasCode(UpdateConflict) || e.hasCode(LockTimeout)) {
        return QStringLiteral("Эту запись в это же время изменил или изменяет другой пользователь.\n"
                              "Ваши изменения не сохранены: отмените их и внесите заново.");
    }
    if (e.hasCode(ReadOnlyDatabase)) { return QStringLiteral("База данных открыта только для чтения: изменения не сохранены."); }
    const QString text = e.message();
    // Disk-full errors are recognised by their message text, since no code is checked for them.
    if (text.contains(QLatin1String("No space left on device"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("disk full"), Qt::CaseInsensitive)) {
        return QStringLiteral("На диске с базой данных нет места: изменения не сохранены.\n"
                              "Освободите место на диске и сохраните ещё раз.");
    }
    if (!e.tooLongField().isEmpty()) {
        // The field's display label is used when a dataset is given, and the raw field name
        // otherwise.
        const QString field = ds ? ds->displayLabel(e.tooLongField()) : e.tooLongField();
        return QStringLiteral("Текст поля «%1» слишком длинный: не более %2 символов.").arg(field).arg(e.tooLongLimit());
    }
    // The generic truncation text is used only when the error does not name a field.
    if (e.hasCode(DbError::StringTruncationCode) || e.hasCode(TruncationLimits)) {
        return QStringLiteral("Текст одного из полей длиннее, чем может храниться в базе данных. Сократите его.");
    }
    // Empty: no specific text applies, and the caller decides what to show.
    return {};
}
