// The client detail report and the payment summary, from billing lines and
// paid jobs of closed orders.
#include "detailreport.h"
#include "reportsfixture.h"
#include "svodnreport.h"

// Adds to the report fixture a client made for each test, plus helpers that build the client
// selection and the closed orders the report functions read.
class SummariesTest : public ReportsTest
{
protected:
    // Builds a selection in which every listed client has its third field set to true; the second
    // detail test sets checked to false on entries to leave them out.
    ReportClients only(std::initializer_list<std::pair<qint64, QString>> list)
    {
        ReportClients cs;
        for (const auto &[id, name] : list) { cs.append({id, name, true}); }
        return cs;
    }
    // Opens and closes an order and returns its id; the tests below still add billing lines to it
    // after it is closed.
    qint64 closedOrder(qint64 client, const QDate &date)
    {
        const qint64 o = order(client, date);
        close(o);
        return o;
    }
    // Initialised as each test's fixture is built, so every test starts with this client and can
    // bill it without making it first.
    const qint64 client = agency.client(QStringLiteral("ООО Ромашка"));
};

TEST_F(SummariesTest, DetailOfTwoOrdersGroupsTheirLinesWithSumRowsAndABreakdown)
{
    const qint64 shop = agency.department(client, QStringLiteral("Склад"));
    const qint64 hall = agency.department(client, QStringLiteral("Зал"));
    const qint64 first = closedOrder(client, QDate(2026, 6, 3));
    // Man-hours are persons times hours: 2 × 8 = 16 here and 1 × 10 = 10 on the next line; their
    // sums, 1600 and 118, add up to 1718.
    agency.billing(first, {.department = shop, .persons = 2, .hours = 8, .price = 100, .sum = 1600});
    agency.billing(first, {.department = hall, .persons = 1, .hours = 10, .price = 118, .sum = 118});
    const qint64 second = closedOrder(client, QDate(2026, 6, 5));
    agency.billing(second, {.department = shop, .persons = 3, .hours = 10, .price = 120, .sum = 3600});
    // Not in the report: an open order and one of July.
    agency.billing(order(client, day), {.department = shop, .persons = 9, .hours = 9, .price = 9, .sum = 729});
    // Both excluded lines carry 729, so any total below that took one of them in would be off by
    // exactly that amount.
    agency.billing(closedOrder(client, QDate(2026, 7, 1)), {.department = shop, .persons = 9, .hours = 9, .price = 9, .sum = 729});

    // The title row spans columns 1 to 9, the width of the whole table; the dates in the title are
    // the first and last day of the given period.
    const SheetPlan p = detailSheet(db.dm(), june, only({{client, QStringLiteral("Ромашка")}}));
    EXPECT_EQ(p.title, QStringLiteral("Детализация по клиентам"));
    EXPECT_EQ(p.valueAt(2, 1), QStringLiteral("Детализация по клиенту \"Ромашка\" за период с 01.06.2026 по 30.06.2026"));
    EXPECT_EQ(p.count(SheetStep::Merge, SheetRange::row(2, 1, 9)), 1);
    EXPECT_EQ(p.valueAt(4, 1), QStringLiteral("Дата"));
    EXPECT_EQ(p.count(SheetStep::RoundBorder, SheetRange::row(4, 1, 9)), 1);
    // First order: lines 5 and 6 (by department name), sum row 7, the date merged beside them.
    EXPECT_EQ(p.valueAt(5, 2), QStringLiteral("Зал"));
    EXPECT_EQ(p.valueAt(5, 8), QStringLiteral("100"));   // 118 without its 18 of tax
    EXPECT_EQ(p.valueAt(6, 2), QStringLiteral("Склад"));
    // Column 5 holds man-hours, persons times hours: 2 × 8 = 16 for Склад.
    EXPECT_EQ(p.valueAt(6, 5), QStringLiteral("16"));
    EXPECT_EQ(p.valueAt(7, 2), QStringLiteral("Сумма"));
    // The sum row adds the order's two lines: persons 2 + 1 = 3, man-hours 16 + 10 = 26 and column
    // 9 1600 + 118 = 1718.
    EXPECT_EQ(p.valueAt(7, 3), QStringLiteral("3"));
    EXPECT_EQ(p.valueAt(7, 5), QStringLiteral("26"));
    EXPECT_EQ(p.valueAt(7, 9), QStringLiteral("1718"));
    // The first order's date is one cell merged down over its two lines and its sum row, rows 5 to
    // 7.
    EXPECT_EQ(p.count(SheetStep::Merge, {5, 1, 7, 1}), 1);
    EXPECT_EQ(p.valueAt(5, 1), QStringLiteral("03.06.2026"));
    EXPECT_EQ(p.count(SheetStep::RoundBorder, {5, 1, 7, 9}), 1);
    // Second order: a merged, framed separator row, then its line and sum row.
    EXPECT_EQ(p.count(SheetStep::Merge, SheetRange::row(8, 1, 9)), 1);
    EXPECT_EQ(p.count(SheetStep::RoundBorder, SheetRange::row(8, 1, 9)), 1);
    EXPECT_EQ(p.valueAt(9, 1), QStringLiteral("05.06.2026"));
    EXPECT_EQ(p.valueAt(10, 2), QStringLiteral("Сумма"));
    EXPECT_EQ(p.count(SheetStep::Merge, {9, 1, 10, 1}), 1);
    // Breakdown after one empty row: Зал 118, Склад at 100 and at 120; then the grand total.
    EXPECT_EQ(p.valueAt(12, 3), QStringLiteral("Кол-во человек"));
    // The breakdown is sorted by department name and split by price, so Склад takes two rows, one
    // for each price; the label in column 1 is merged over all three rows.
    EXPECT_EQ(p.valueAt(13, 2), QStringLiteral("Зал"));
    EXPECT_EQ(p.valueAt(13, 8), QStringLiteral("100"));
    EXPECT_EQ(p.valueAt(14, 2), QStringLiteral("Склад"));
    EXPECT_EQ(p.valueAt(15, 2), QStringLiteral("Склад"));
    EXPECT_EQ(p.valueAt(13, 1), QStringLiteral("Итого по Специализациям"));
    EXPECT_EQ(p.count(SheetStep::Merge, {13, 1, 15, 1}), 1);
    // The grand total sits one row below the breakdown and adds every June line: persons 2 + 1 + 3
    // = 6, man-hours 16 + 10 + 30 = 56, sums 1600 + 118 + 3600 = 5318.
    EXPECT_EQ(p.valueAt(17, 1), QStringLiteral("Итого по всем"));
    EXPECT_EQ(p.valueAt(17, 3), QStringLiteral("6"));
    EXPECT_EQ(p.valueAt(17, 5), QStringLiteral("56"));
    EXPECT_EQ(p.valueAt(17, 9), QStringLiteral("5318"));
}

TEST_F(SummariesTest, DetailPutsTheNextClientTwoRowsBelowAndSkipsClientsWithoutLines)
{
    const qint64 empty = agency.client(QStringLiteral("ООО Пусто"));
    const qint64 other = agency.client(QStringLiteral("ООО Вега"));
    agency.billing(closedOrder(client, day), {.persons = 1, .hours = 2, .price = 59, .sum = 118});
    agency.billing(closedOrder(other, day), {.persons = 1, .hours = 2, .price = 59, .sum = 118});
    ReportClients cs = only({{client, QStringLiteral("Ромашка")}, {empty, QStringLiteral("Пусто")}, {other, QStringLiteral("Вега")}});
    // Both start at -1, so a callback that is never called shows up as a failure instead of
    // passing on zero.
    int done = -1, total = -1;
    // The first callback gets the number of selected clients and the second how many are done;
    // both end at 3, so the client with no lines is counted even though it adds no rows.
    const SheetPlan p = detailSheet(db.dm(), june, cs, {[&](int t) { total = t; }, [&](int d) { done = d; }});
    // Rows: title 2, headings 4, line 5, sum 6, breakdown 8-9, grand total 11; next title 14.
    EXPECT_EQ(p.valueAt(11, 1), QStringLiteral("Итого по всем"));
    // The first client's grand total is on row 11 and two empty rows follow, so Вега's title lands
    // on row 14; Пусто, with no lines, takes no rows between them.
    EXPECT_TRUE(p.valueAt(14, 1).contains(QStringLiteral("\"Вега\"")));
    EXPECT_EQ(p.valueAt(16, 1), QStringLiteral("Дата"));
    // Row 16 is Вега's headings row, which has no merge across the width, unlike its title row two
    // rows above.
    EXPECT_EQ(p.count(SheetStep::Merge, SheetRange::row(16, 1, 9)), 0);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(done, 3);

    // Only Пусто stays checked; a client without lines adds nothing, so the whole plan is empty.
    cs[0].checked = false;
    cs[2].checked = false;
    EXPECT_TRUE(detailSheet(db.dm(), june, cs).isEmpty());
}

TEST_F(SummariesTest, SummaryBillsManHoursLineByLineAndComparesThemWithPaidJobs)
{
    // The order stays open while jobs and billing lines are added and is closed only after them.
    const qint64 o = order(client, day);
    const qint64 p = point(o);
    const qint64 w = worker(QStringLiteral("Иванов Иван"));
    // Paid jobs feed the first two figure columns: hours 8 + 10 = 18 and tarif 1000 + 1200 = 2200;
    // the UNIFORM extra of 50 goes to its own column.
    agency.job(p, w, {.hours = 8, .tarif = 1000, .payed = true, .more = {{QStringLiteral("UNIFORM"), 50}}});
    agency.job(p, w, {.hours = 10, .tarif = 1200, .payed = true});
    agency.job(p, w, {.hours = 7, .tarif = 999});   // not paid yet: in none of the columns
    // Billed man-hours are persons times hours, line by line: 2 × 8 + 3 × 10 = 46, with sums 3200
    // + 6000 = 9200.
    agency.billing(o, {.persons = 2, .hours = 8, .price = 200, .sum = 3200});
    agency.billing(o, {.persons = 3, .hours = 10, .price = 200, .sum = 6000});
    close(o);
    const qint64 none = agency.client(QStringLiteral("ООО Пусто"));
    const qint64 billedOnly = agency.client(QStringLiteral("ООО Вега"));
    // Пусто has neither jobs nor lines and Вега has only a billing line, so the sheet lists Вега
    // with zeros in the paid columns and leaves Пусто out.
    agency.billing(closedOrder(billedOnly, day), {.persons = 1, .hours = 4, .price = 100, .sum = 400});

    // Read client by client, and all clients in one statement (long lists): the same sheet.
    for (const int oneReadFrom : {SvodnOneReadFrom, 1}) {
        SCOPED_TRACE(oneReadFrom);
        int done = -1;
        // The same expectations run for both values of the read-mode argument; the sheet must not
        // depend on whether clients are read one by one or all together.
        const SheetPlan s = svodnSheet(db.dm(), june,
                                       only({{client, QStringLiteral("Ромашка")}, {none, QStringLiteral("Пусто")},
                                             {billedOnly, QStringLiteral("Вега")}}),
                                       {[](int) {}, [&](int d) { done = d; }}, oneReadFrom);
        EXPECT_EQ(s.title, QStringLiteral("Сводная_оплаты"));
        EXPECT_EQ(s.valueAt(2, 1), QStringLiteral("Сводная оплаты за период с 01.06.2026 по 30.06.2026"));
        const QStringList row6{s.valueAt(6, 1), s.valueAt(6, 2), s.valueAt(6, 3), s.valueAt(6, 4),
                               s.valueAt(6, 5), s.valueAt(6, 6), s.valueAt(6, 7), s.valueAt(6, 8)};
        // Columns 7 and 8 are billed minus paid: 46 − 18 = 28 man-hours and 9200 − 2200 = 7000;
        // the 50 of extras is not subtracted.
        EXPECT_EQ(row6, (QStringList{QStringLiteral("ООО Ромашка"), "18", "2200", "46", "9200", "50", "28", "7000"}));
        const QStringList row7{s.valueAt(7, 1), s.valueAt(7, 2), s.valueAt(7, 3), s.valueAt(7, 4),
                               s.valueAt(7, 5), s.valueAt(7, 6), s.valueAt(7, 7), s.valueAt(7, 8)};
        EXPECT_EQ(row7, (QStringList{QStringLiteral("ООО Вега"), "0", "0", "4", "400", "0", "4", "400"}));
        // Totals two rows below the last client, the borders unbroken from row 6.
        EXPECT_EQ(s.valueAt(9, 1), QStringLiteral("Итого по всем"));
        EXPECT_EQ(s.valueAt(9, 4), QStringLiteral("50"));
        // The totals add both clients: billed man-hours 46 + 4 = 50 and the difference 7000 + 400
        // = 7400.
        EXPECT_EQ(s.valueAt(9, 8), QStringLiteral("7400"));
        // One thin-border range covers rows 6 to 8, the empty row included, so the table has no
        // gap before the totals row.
        EXPECT_EQ(s.count(SheetStep::ThinBorders, {6, 1, 8, 8}), 1);
        EXPECT_EQ(s.count(SheetStep::ThinBorders, SheetRange::row(9, 1, 8)), 1);
        // Done reaches 3 although only two client rows are written, because the client without
        // data is counted too.
        EXPECT_EQ(done, 3);
    }
}
