/*
 * Unit checks of the SQL text helpers and of the data module's static helpers: named parameters
 * rewritten to positional markers, scripts split under SET TERM, text round-tripped through
 * WIN1251, short names built from full names, and a choice-list index found by the attached id.
 */
#include "sqlparams.h"
#include "tdm.h"
#include "win1251.h"

#include <gtest/gtest.h>

TEST(NamedParams, ReplacedOutsideQuotesAndComments)
{
    const ParsedSql p =
        parseNamedParams("select ':no' , \"A:B\" from t -- :nope\n where id = :ID and x = :Old_Id /* :x */ and y = :id");
    // Names come out uppercased and in order, with repeats kept, so the i-th ? binds to the i-th
    // name. Colons inside quotes, double quotes and comments are left alone.
    EXPECT_EQ(p.names, (QStringList{"ID", "OLD_ID", "ID"}));
    EXPECT_EQ(p.sql, "select ':no' , \"A:B\" from t -- :nope\n where id = ? and x = ? /* :x */ and y = ?");
}

TEST(ScriptSplit, HonoursSetTerm)
{
    // A line holding only a comment yields no statement. Terminators are dropped, while a ; inside
    // the procedure body or inside a string stays.
    const QStringList s = splitSqlScript("create table a (x int);\n-- only a comment;\nSET TERM ^ ;\n"
                                         "create procedure p as begin x = 1; end^\nSET TERM ; ^\ninsert into a values (';');");
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0], "create table a (x int)");
    EXPECT_EQ(s[1], "create procedure p as begin x = 1; end");
    EXPECT_EQ(s[2], "insert into a values (';')");
}

TEST(Win1251, RoundTripAndRefusal)
{
    const QString text = QString::fromUtf8("Ёлкин Ёж ёлка №5 «кавычки» — €");
    EXPECT_EQ(Win1251::decode(Win1251::encode(text)), text);
    try {
        // ë has no WIN1251 code, so encode must throw DbError, and the message names the character
        // in « ».
        Win1251::encode(QString::fromUtf8("Zoë 😀"));
        FAIL() << "encoded a character outside WIN1251";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8("«ë»"))) << e.message().toStdString();
    }
}

TEST(ShortName, Examples)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Иванов Иван Иванович", "Иванов И.И."},
        {"Иванов Иван", "Иванов И."},
        {"Иванов", "Иванов"},
        {"Иванов И.И.", "Иванов И.И."},
        {"  Петрова  Анна Сергеевна ", "Петрова А.С."},
        {"Петрова   Анна Сергеевна", "-"},
        {"Сидоров Пётр Петрович младший", "Сидоров П.П."},
        {"", ""},
        {"   ", ""},
    };
    // Words past the third are dropped, initials that are already short pass unchanged, and blank
    // input gives empty text.
    for (const auto &[in, out] : cases) { EXPECT_EQ(TDM::GetShortName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in; }
}

TEST(ChoiceLists, IndexByAttachedId)
{
    const ChoiceList list{{QStringLiteral("a"), 5}, {QStringLiteral("b"), 7}, {QStringLiteral("c"), 7}};
    // The first match wins: 7 sits at positions 1 and 2, giving 1. No match, or an empty list,
    // gives -1.
    EXPECT_EQ(TDM::GetItemIndexByObjInt(list, 7), 1);
    EXPECT_EQ(TDM::GetItemIndexByObjInt(list, 9), -1);
    EXPECT_EQ(TDM::GetItemIndexByObjInt({}, 0), -1);
}
