// The words a refused save is told in, by the server's error codes.
#include "saverefusal.h"

#include <gtest/gtest.h>

TEST(SaveRefusal, SaysWhatHappenedOrLeavesItToTheRequiredFieldsBox)
{
    // Each case pairs a DbError, built from a server message and its status codes, with the start
    // of the text SaveRefusalText must give.
    const struct
    {
        const char *what;
        DbError error;
        const char *starts;   // "" : nothing of its own to say
    } cases[] = {
        {"update conflict", DbError("deadlock\nupdate conflicts with concurrent update", {335544336L, 335544451L}),
         "Эту запись в это же время изменил"},
        {"lock time-out", DbError("lock time-out on wait transaction", {335544510L, 335544336L}),
         "Эту запись в это же время изменил"},
        {"read-only database", DbError("attempted update on read-only database", {335544765L}),
         "База данных открыта только для чтения"},
        {"disk full",
         DbError(
             "I/O error during \"write\" operation for file \"/x.gdb\"\nError while trying to write to file\nNo space left on device",
             {335544344L, 335544737L}),
         "На диске с базой данных нет места"},
        {"too long, field known", DbError::textTooLong("SITE", 150), "Текст поля «SITE» слишком длинный: не более 150 символов."},
        {"too long, field unknown",
         DbError("arithmetic exception, numeric overflow, or string truncation\nstring right truncation",
                 {335544321L, 335544914L}),
         "Текст одного из полей длиннее"},
        {"missing value", DbError("validation error for column \"WORKERS\".\"FIO\", value \"*** null ***\"", {335544347L}), ""},
        {"duplicate", DbError("violation of PRIMARY or UNIQUE KEY constraint", {335544665L}), ""},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        // An update conflict and a lock time-out get the same words. A missing value and a
        // duplicate key get empty text and leave it to the required-fields box.
        const QString said = SaveRefusalText(k.error);
        // A case with no expected start requires the text to be empty instead.
        if (*k.starts) {
            EXPECT_TRUE(said.startsWith(QString::fromUtf8(k.starts))) << qPrintable(said);
        } else {
            EXPECT_TRUE(said.isEmpty()) << qPrintable(said);
        }
    }
}
