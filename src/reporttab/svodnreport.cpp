/*
 * Builds the payment-summary sheet plan: for each checked client it gets the period's paid-job and
 * billing totals and writes one row per client with data, from sheet row 6 on, then a bold totals
 * row. Totals come from readSvodnRow, one statement per client, or from readAllSvodnRows, one
 * statement looked up by client id, once the checked clients reach oneReadFrom. Both datasets are
 * closed and the open transaction committed before the first read.
 */
#include "svodnreport.h"

#include "tdm.h"

#include <QHash>
#include <algorithm>

namespace {

// Every client's totals of the period, read in one statement; a client
// without paid jobs and without billing lines is not in it.
QHash<qint64, SvodnRow> readAllSvodnRows(TDM &dm, const ReportPeriod &period)
{
    // The dataset is closed before its parameters change so it opens anew over the period;
    // fetchAll loads every row, so rowCount covers them all.
    Dataset *q = dm.Rep_Svodn_All_Q;
    q->close();
    q->setParam(QStringLiteral("Date1"), period.from);
    q->setParam(QStringLiteral("Date2"), period.to);
    q->open();
    q->fetchAll();
    QHash<qint64, SvodnRow> rows;
    const int cId = q->fieldIndex(QStringLiteral("CLIENT_ID")), cName = q->fieldIndex(QStringLiteral("CLIENTNAME")),
              cPart = q->fieldIndex(QStringLiteral("PART")), c1 = q->fieldIndex(QStringLiteral("S1")),
              c2 = q->fieldIndex(QStringLiteral("S2")), c3 = q->fieldIndex(QStringLiteral("S3")),
              c4 = q->fieldIndex(QStringLiteral("S4"));
    // The totals that decide whether a client has data: J_HOURS and D_MANSSUMM.
    QHash<qint64, bool> hasData;
    for (int r = 0; r < q->rowCount(); ++r) {
        const qint64 id = q->value(r, cId).toLongLong();
        // A client may come in several rows, one per part: rows[id] creates the entry on the first
        // and merges the later ones into it, the name taken from the last.
        SvodnRow &row = rows[id];
        row.clientName = q->value(r, cName).toString();
        // Part 1 carries the paid jobs in S1..S3; any other part carries the billing in S3 and S4.
        if (q->value(r, cPart).toInt() == 1) {
            row.jobHours = moneyOf(q->value(r, c1));
            row.jobPay = moneyOf(q->value(r, c2));
            row.uniform = moneyOf(q->value(r, c3));
        } else {
            row.billed = moneyOf(q->value(r, c3));
            row.billedManHours = moneyOf(q->value(r, c4));
        }
        // A client keeps its entry when any of its rows has a non-null S1, whatever the part;
        // hasData.value(id) is false for an id not yet seen.
        hasData[id] = hasData.value(id) || !q->value(r, c1).isNull();
    }
    // Entries are removed after the read, from rows, while walking the separate hasData hash.
    for (auto it = hasData.cbegin(); it != hasData.cend(); ++it) {
        if (!it.value()) { rows.remove(it.key()); }
    }
    return rows;
}

}   // namespace

bool readSvodnRow(TDM &dm, const ReportPeriod &period, qint64 clientId, SvodnRow &row)
{
    Dataset *q = dm.Rep_Svodn_Q;
    q->close();
    q->setParam(QStringLiteral("Date1"), period.from);
    q->setParam(QStringLiteral("Date2"), period.to);
    q->setParam(QStringLiteral("Client_ID"), clientId);
    q->open();
    // Only the first result row is read; on false `row` is left as the caller gave it.
    if (q->isEmpty()) { return false; }
    const auto v = [q](const char *field) { return q->value(0, q->fieldIndex(QLatin1String(field))); };
    if (v("J_HOURS").isNull() && v("D_MANSSUMM").isNull()) { return false; }
    row.clientName = v("CLIENTNAME").toString();
    row.jobHours = moneyOf(v("J_HOURS"));
    row.jobPay = moneyOf(v("J_PAY"));
    row.uniform = moneyOf(v("J_UNIFORM"));
    row.billedManHours = moneyOf(v("D_MANHOURS"));
    row.billed = moneyOf(v("D_SUMM"));
    return true;
}

SheetPlan svodnSheet(TDM &dm, const ReportPeriod &period, const ReportClients &clients, const ReportProgress &progress,
                     int oneReadFrom)
{
    SheetPlan p;
    p.title = QStringLiteral("Сводная_оплаты");
    p.templateName = QStringLiteral("Сводная_оплаты.xlsx");
    progress.setDone(0);
    // The total counts every client, checked or not, and setDone below takes the client's index in
    // that full list.
    progress.setTotal(static_cast<int>(clients.size()));
    // One fresh snapshot for the whole run: every client is read as the
    // database stood at its start, and the run does not end a transaction
    // (a write to the disk) per client.
    dm.Rep_Svodn_Q->close();
    dm.Rep_Svodn_All_Q->close();
    // Both datasets are closed before the commit, and each read below opens its dataset again.
    dm.Rep_Svodn_Q->transaction()->commitIfActive();
    const qsizetype checked = std::count_if(clients.begin(), clients.end(), [](const ReportClient &c) { return c.checked; });
    // With the default 50, 49 checked clients are read one by one and 50 in a single statement.
    const bool oneRead = checked >= oneReadFrom;
    const QHash<qint64, SvodnRow> all = oneRead ? readAllSvodnRows(dm, period) : QHash<qint64, SvodnRow>();
    Money sums[7];
    int n = 6;
    for (int i = 0; i < clients.size(); ++i) {
        const ReportClient &c = clients.at(i);
        if (!c.checked) { continue; }
        SvodnRow r;
        if (oneRead) {
            const auto it = all.constFind(c.id);
            if (it == all.constEnd()) { continue; }
            r = it.value();
        } else if (!readSvodnRow(dm, period, c.id, r)) {
            continue;
        }
        // The title goes in only when the first client with data is written, so a run without data
        // leaves the plan empty.
        if (p.isEmpty()) {
            p.text(2, 1,
                   QStringLiteral("Сводная оплаты за период с ") + period.fromText() + QStringLiteral(" по ") + period.toText());
        }
        // Columns 2 to 7 get hours, pay, billed man-hours, billed, uniform and hours difference as
        // text; column 8 gets the pay difference as a number, e.g. billed 1000 and pay 800 give
        // 200.
        const Money values[7] = {r.jobHours, r.jobPay, r.billedManHours, r.billed, r.uniform, r.hoursDiff(), r.payDiff()};
        p.text(n, 1, r.clientName);
        for (int k = 0; k < 6; ++k) { p.text(n, 2 + k, moneyText(values[k])); }
        p.number(n, 8, values[6]);
        for (int k = 0; k < 7; ++k) { sums[k] += values[k]; }
        ++n;
        progress.setDone(i + 1);
    }
    if (p.isEmpty()) { return p; }
    // With three clients in rows 6 to 8, n is 9: borders cover rows 6 to 9 and the totals go in
    // row 10.
    p.thinBorders({6, 1, n, 8});
    const int t = n + 1;
    p.bold(SheetRange::row(t, 1, 8));
    p.thinBorders(SheetRange::row(t, 1, 8));
    p.text(t, 1, QStringLiteral("Итого по всем"));
    for (int k = 0; k < 6; ++k) { p.text(t, 2 + k, moneyText(sums[k])); }
    p.number(t, 8, sums[6]);
    return p;
}
