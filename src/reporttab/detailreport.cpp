/*
 * Builds the sheet plan of the detail report. For each checked client it reads the client's order
 * lines for the period and writes a title, a heading row, and the lines grouped by order with a
 * total row per group. After the last group it writes a breakdown by department from a second
 * query and an overall total. DetailWriter keeps the current sheet row in row; each method
 * advances it and detailSheet moves it on between clients, so the client blocks follow one another
 * down the sheet.
 */
#include "detailreport.h"

#include "displaytext.h"
#include "tdm.h"

namespace {

constexpr int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, H = 8, I = 9;

// Running totals of one order group or of a whole client; persons is a head count and the rest are
// money amounts.
struct Sums
{
    qint64 persons = 0;
    Money hours, manHours, price, withoutTax, amount;
};

class DetailWriter
{
public:
    // The writer holds only references, so the data module, period and plan must outlive it.
    DetailWriter(TDM &dm, const ReportPeriod &period, SheetPlan &plan) : m_dm(dm), m_period(period), p(plan) {}

    // Writes one client's block from the current row; false when it has no lines.
    bool client(const ReportClient &c);

private:
    void title(const ReportClient &c);
    void headings();
    void closeGroup(int groupStart, const Sums &g, const QString &dateText);
    void breakdown(qint64 clientId, const Sums &total);

    TDM &m_dm;
    const ReportPeriod &m_period;
    SheetPlan &p;

public:
    // Next sheet row to write. It starts at 2, so the first title goes on the second row, and
    // detailSheet adds the gap between clients.
    int row = 2;
};

void DetailWriter::title(const ReportClient &c)
{
    const SheetRange t = SheetRange::row(row, A, I);
    p.alignCenter(t);
    p.vCenter(t);
    p.wrap(t);
    p.merge(t);
    p.text(row, A,
           QStringLiteral("Детализация по клиенту \"") + c.name + QStringLiteral("\" за период с ") + m_period.fromText() +
               QStringLiteral(" по ") + m_period.toText());
    p.bold(SheetRange::cell(row, A));
    p.fontSize(SheetRange::cell(row, A), 11);
}

void DetailWriter::headings()
{
    const int h = row;
    p.rowBold(h);
    // Column 7 gets no heading.
    const std::pair<int, const char *> caps[] = {{A, "Дата"},          {B, "Подразделение"}, {C, "Кол-во человек"},
                                                 {D, "Кол-во часов"},  {E, "Сумма часов"},   {F, "Тариф"},
                                                 {H, "Сумма без НДС"}, {I, "ИТОГО"}};
    for (const auto &[col, text] : caps) {
        p.text(h, col, QString::fromUtf8(text));
        p.alignCenter(SheetRange::cell(h, col));
    }
    // The frame and vertical centering cover A to I, including the column without a heading.
    p.roundBorder(SheetRange::row(h, A, I));
    p.vCenter(SheetRange::row(h, A, I));
}

void DetailWriter::closeGroup(int groupStart, const Sums &g, const QString &dateText)
{
    // s is the group's total row, right below its last line; groupStart is the row above its first
    // line.
    const int s = row;
    p.roundBorder({groupStart + 1, A, s, I});
    p.roundBorder(SheetRange::row(s, B, I));
    // The date column is merged over the lines and the total row, and the date goes in its top
    // cell; dateText is the date of the group's last line. For example, lines on rows 5 and 6 with
    // the total on row 7 merge A5:A7.
    const SheetRange dateCol{groupStart + 1, A, s, A};
    p.merge(dateCol);
    p.alignCenter(dateCol);
    p.vCenter(dateCol);
    p.text(groupStart + 1, A, dateText);
    p.bold(SheetRange::cell(groupStart + 1, A));
    p.bold(SheetRange::row(s, A, I));
    p.text(s, B, QStringLiteral("Сумма"));
    // Persons is written as an integer and the hours as text, while the two final sums go in as
    // numbers.
    p.integer(s, C, g.persons);
    p.text(s, D, moneyText(g.hours));
    p.text(s, E, moneyText(g.manHours));
    p.number(s, H, g.withoutTax);
    p.number(s, I, g.amount);
}

void DetailWriter::breakdown(qint64 clientId, const Sums &total)
{
    // Leaves one empty row after the last group total; b is the breakdown's heading row.
    row += 2;
    const int b = row;
    Dataset *q = m_dm.Rep_Detail_Summ_Q;
    // The query is closed before its parameters change and is fetched in full before its rows are
    // indexed.
    q->close();
    q->setParam(QStringLiteral("Date1"), m_period.from);
    q->setParam(QStringLiteral("Date2"), m_period.to);
    q->setParam(QStringLiteral("Client_ID"), clientId);
    q->open();
    q->fetchAll();

    const SheetRange head = SheetRange::row(b, A, I);
    p.roundBorder(head);
    p.bold(head);
    p.alignCenter(head);
    p.vCenter(head);
    p.text(b, C, QStringLiteral("Кол-во человек"));
    p.text(b, E, QStringLiteral("Сумма часов"));
    p.text(b, F, QStringLiteral("Тариф"));
    p.text(b, H, QStringLiteral("Сумма без НДС"));
    p.text(b, I, QStringLiteral("Сумма ИТОГО"));
    const int cDep = q->fieldIndex(QStringLiteral("CLIENT_DEP")), cMans = q->fieldIndex(QStringLiteral("MANSSUMM")),
              cHours = q->fieldIndex(QStringLiteral("HOURSSUMM")), cPrice = q->fieldIndex(QStringLiteral("DOGOVOR_PRICE")),
              cSumm = q->fieldIndex(QStringLiteral("PRICESUMM")), cNds = q->fieldIndex(QStringLiteral("NDS"));
    for (int r = 0; r < q->rowCount(); ++r) {
        ++row;
        p.text(row, B, DisplayText(q->value(r, cDep)));
        p.integer(row, C, q->value(r, cMans).toLongLong());
        p.text(row, E, moneyText(moneyOf(q->value(r, cHours))));
        p.text(row, F, moneyText(moneyOf(q->value(r, cPrice))));
        // The sum without tax is PRICESUMM less NDS; for example, 1200 and 200 give 1000.
        p.text(row, H, moneyText(moneyOf(q->value(r, cSumm)) - moneyOf(q->value(r, cNds))));
        p.text(row, I, moneyText(moneyOf(q->value(r, cSumm))));
    }
    // The body spans the result rows, and its column A becomes one merged label.
    const SheetRange body{b + 1, A, row, I};
    p.roundBorder(body);
    p.bold(body);
    const SheetRange label{b + 1, A, row, A};
    p.merge(label);
    p.text(b + 1, A, QStringLiteral("Итого по Специализациям"));
    p.alignCenter(label);
    p.vCenter(label);
    // The label wraps within the narrow date column.
    p.wrap(label);

    // The overall total comes after one empty row and shows the client totals gathered in
    // client().
    row += 2;
    const int g = row;
    p.roundBorder(SheetRange::row(g, A, I));
    p.bold(SheetRange::row(g, A, I));
    p.merge(SheetRange::row(g, A, B));
    p.text(g, A, QStringLiteral("Итого по всем"));
    p.integer(g, C, total.persons);
    p.text(g, E, moneyText(total.manHours));
    p.number(g, H, total.withoutTax);
    p.number(g, I, total.amount);
}

bool DetailWriter::client(const ReportClient &c)
{
    Dataset *q = m_dm.Rep_Detail_Q;
    q->close();
    q->setParam(QStringLiteral("Date1"), m_period.from);
    q->setParam(QStringLiteral("Date2"), m_period.to);
    q->setParam(QStringLiteral("Client_ID"), c.id);
    q->open();
    // An empty result, or a first field that is null, means the client has no lines; nothing is
    // written and row stays unchanged.
    if (q->isEmpty() || q->value(0, 0).isNull()) { return false; }
    q->fetchAll();

    // Title row, one empty row, then the headings.
    title(c);
    row += 2;
    headings();

    const int cOrder = q->fieldIndex(QStringLiteral("ORDER_ID")), cDate = q->fieldIndex(QStringLiteral("ORD_DATETIME")),
              cMans = q->fieldIndex(QStringLiteral("MANSNUM")), cHours = q->fieldIndex(QStringLiteral("HOURS")),
              cManH = q->fieldIndex(QStringLiteral("MANHOURS")), cDep = q->fieldIndex(QStringLiteral("CLIENT_DEP")),
              cPrice = q->fieldIndex(QStringLiteral("DOGOVOR_PRICE")), cNds = q->fieldIndex(QStringLiteral("SUMM_NDS")),
              cSumm = q->fieldIndex(QStringLiteral("SUMM"));
    Sums total, group;
    qint64 currentOrder = 0;
    // groupStart begins at the headings row, so the first group's lines start right below it.
    int groupStart = row;
    QString dateText;
    const int n = q->rowCount();
    for (int r = 0; r < n; ++r) {
        const qint64 order = q->value(r, cOrder).toLongLong();
        // A new order id, or currentOrder -1 after a closed group, starts a group: groupStart
        // takes the current row and the lines begin one row lower. After the first group,
        // groupStart is the row left empty after the previous total, which then becomes a
        // separator.
        if (order != currentOrder) {
            group = Sums();
            groupStart = row;
            ++row;
            // Between two orders of a client a merged, framed separator row.
            if (currentOrder != 0) {
                p.merge(SheetRange::row(groupStart, A, I));
                p.roundBorder(SheetRange::row(groupStart, A, I));
            }
            currentOrder = order;
        }
        const auto field = [&](int col) { return DisplayText(q->value(r, col)); };
        const auto amount = [&](int col) { return moneyOf(q->value(r, col)); };
        dateText = field(cDate);
        p.text(row, A, dateText);
        p.text(row, B, field(cDep));
        p.text(row, C, field(cMans));
        p.text(row, D, moneyText(amount(cHours)));
        p.text(row, E, moneyText(amount(cManH)));
        p.text(row, F, moneyText(amount(cPrice)));
        p.text(row, H, moneyText(amount(cNds)));
        p.text(row, I, moneyText(amount(cSumm)));
        group.persons += q->value(r, cMans).toLongLong();
        group.hours += amount(cHours);
        group.manHours += amount(cManH);
        group.price += amount(cPrice);
        group.withoutTax += amount(cNds);
        group.amount += amount(cSumm);

        // The group closes at the last line or when the next line has another order id; its total
        // row goes one row below that line.
        const bool atEnd = r + 1 >= n;
        if (atEnd || q->value(r + 1, cOrder).toLongLong() != currentOrder) {
            ++row;
            closeGroup(groupStart, group, dateText);
            // Only persons, man-hours and the two sums are added to the client total, since only
            // those appear in the overall row.
            total.persons += group.persons;
            total.manHours += group.manHours;
            total.withoutTax += group.withoutTax;
            total.amount += group.amount;
            // A closed group: the next line always starts a new one.
            currentOrder = -1;
            // The client's last line closes its last group and then writes the breakdown and
            // overall total.
            if (atEnd) { breakdown(c.id, total); }
        }
        // Moves past the line just written, or past the total row after a closed group.
        ++row;
    }
    return true;
}

}   // namespace

SheetPlan detailSheet(TDM &dm, const ReportPeriod &period, const ReportClients &clients, const ReportProgress &progress)
{
    SheetPlan plan;
    plan.title = QStringLiteral("Детализация по клиентам");
    plan.templateName = QStringLiteral("Отчет_Детализации.xlsx");
    plan.selectA1 = false;
    // Progress counts every client in the list, unchecked ones included, and advances only after a
    // client's block was written.
    progress.setDone(0);
    progress.setTotal(static_cast<int>(clients.size()));
    // One fresh snapshot for the whole run: every client is read as the
    // database stood at its start, and the run does not end a transaction
    // (a write to the disk) per client.
    for (Dataset *q : {dm.Rep_Detail_Q, dm.Rep_Detail_Summ_Q}) {
        // Each query is closed before its transaction is committed; client() and breakdown()
        // reopen them with new parameters.
        q->close();
        q->transaction()->commitIfActive();
    }
    DetailWriter w(dm, period, plan);
    for (int i = 0; i < clients.size(); ++i) {
        if (!clients.at(i).checked) { continue; }
        if (!w.client(clients.at(i))) { continue; }
        // Row is one past the client's overall total here, so adding 2 leaves two empty rows
        // before the next client's title.
        w.row += 2;
        progress.setDone(i + 1);
    }
    return plan;
}
