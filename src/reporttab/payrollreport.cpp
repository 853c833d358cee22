/*
 * Builds the two payroll reports from one dataset of the data module. readPayroll runs the query
 * the kind selects and folds its rows into one PayrollWorker for each run of equal worker IDs,
 * with that worker's jobs and their summed pay. payrollSheet turns the list into a sheet plan, and
 * payrollReview lists doubtful jobs for the user to check. payrollMarking turns the same list into
 * update statements that set the paid flag. The sheet, the review and the marking all read one
 * list, so the marking can only touch jobs the sheet showed.
 */
#include "payrollreport.h"

#include "displaytext.h"
#include "tdm.h"

#include <QMap>

PayrollTexts payrollTexts(PayrollKind kind)
{
    // Both kinds give their four texts in the same order: sheet name, title start, footnote, and
    // the message for an empty result.
    if (kind == PayrollKind::Payroll) {
        return {QStringLiteral("Зарплата сотрудников"), QStringLiteral("Зарплата сотрудников за период с "),
                QStringLiteral("* В данный отчет попадают работы только в закрытых заказах и если у рабочего заполнено хотябы "
                               "одно из полей банковской информации и не стоит галочка оплаты."),
                QStringLiteral("Данный отчет не содержит данных. Проверьте период, закрыты ли заказы, и банковские ректвизиты "
                               "работников")};
    }
    return {QStringLiteral("Невыплаченная зарплата"), QStringLiteral("Невыплаченная зарплата сотрудников за период с "),
            QStringLiteral("* В данный отчет попадают работы только в закрытых заказах за указанный период, где не стоит "
                           "галочка оплаты."),
            QStringLiteral("Данный отчет не содержит данных. Проверьте период, закрыты ли заказы, и отсутствие галок оплаты")};
}

QList<PayrollWorker> readPayroll(TDM &dm, PayrollKind kind, const ReportPeriod &period, const QList<qint64> &clientIds,
                                 const ReportProgress &progress)
{
    // The dataset and its designed statement are picked together. The client filter and the sort
    // are appended to the statement, so it must end where a further "and" condition can follow.
    Dataset *q = kind == PayrollKind::Payroll ? dm.Rep_ZP_Q : dm.Rep_NetZP_Q;
    const QString &designed = kind == PayrollKind::Payroll ? dm.Rep_ZP_DefSQl : dm.Rep_NetZP_DefSQl;
    QStringList ids;
    for (qint64 id : clientIds) { ids << QString::number(id); }

    q->close();
    q->transaction()->commitIfActive();
    // The sort puts worker first, and the grouping below depends on that: each worker's rows come
    // together, so a change of worker ID starts a new PayrollWorker.
    q->setSelectSql(designed + QStringLiteral("and o.client_id in(") + ids.join(QLatin1Char(',')) +
                    QStringLiteral(") order by w.id, o.id,  op.id"));
    q->setParam(QStringLiteral("Date1"), period.from);
    q->setParam(QStringLiteral("Date2"), period.to);
    q->open();
    q->fetchAll();

    QList<PayrollWorker> workers;
    const int rows = q->rowCount();
    // A first row whose first field is null counts as empty, the same as no rows. The progress
    // total is set only when there is data.
    if (rows == 0 || q->value(0, 0).isNull()) { return workers; }
    progress.setTotal(rows);

    // A field missing from the result gets index -1. The text lambda turns that into an empty
    // string, and hours and change times keep their defaults.
    const int cWorker = q->fieldIndex(QStringLiteral("WORKER_ID")), cJob = q->fieldIndex(QStringLiteral("JOB_ID")),
              cOrd = q->fieldIndex(QStringLiteral("ORD_ID")), cUch = q->fieldIndex(QStringLiteral("UCHNUM")),
              cFio = q->fieldIndex(QStringLiteral("FIO")), cPhone = q->fieldIndex(QStringLiteral("PHONE1")),
              cSer = q->fieldIndex(QStringLiteral("PASSPORT_SER")), cNum = q->fieldIndex(QStringLiteral("PASSPORT_NUM")),
              cOrgan = q->fieldIndex(QStringLiteral("PASSP_ORGAN")), cPDate = q->fieldIndex(QStringLiteral("PASSPDATE")),
              cBank = q->fieldIndex(QStringLiteral("BANKNAME")), cBill = q->fieldIndex(QStringLiteral("BANKBILL")),
              cCard = q->fieldIndex(QStringLiteral("BANKCARD")), cZp = q->fieldIndex(QStringLiteral("ZP")),
              cHours = q->fieldIndex(QStringLiteral("J_HOURS")), cJCh = q->fieldIndex(QStringLiteral("J_CHANGED")),
              cOCh = q->fieldIndex(QStringLiteral("O_CHANGED"));
    const auto text = [q](int row, int col) { return col < 0 ? QString() : DisplayText(q->value(row, col)); };

    qint64 remembered = 0;
    for (int r = 0; r < rows; ++r) {
        const qint64 workerId = q->value(r, cWorker).toLongLong();
        // The isEmpty test covers the first row, so a first worker ID of 0 still starts a group.
        // Example: worker IDs 7, 7, 9, 7 give three workers, with the last 7 a separate one,
        // because only a change from the previous row is checked.
        if (workers.isEmpty() || workerId != remembered) {
            PayrollWorker w;
            w.id = workerId;
            w.uchNum = text(r, cUch);
            w.fio = text(r, cFio);
            w.passport = text(r, cSer) + QLatin1Char(' ') + text(r, cNum);
            w.passpOrgan = text(r, cOrgan);
            w.passpDate = text(r, cPDate);
            w.phone = text(r, cPhone);
            w.bankName = text(r, cBank);
            w.bankBill = text(r, cBill);
            w.bankCard = text(r, cCard);
            workers.append(std::move(w));
            remembered = workerId;
        }
        PayrollJob job;
        job.id = q->value(r, cJob).toLongLong();
        job.pay = moneyOf(q->value(r, cZp));
        job.orderId = q->value(r, cOrd).toLongLong();
        if (cHours >= 0) { job.hours = moneyOf(q->value(r, cHours)); }
        if (cJCh >= 0) { job.changed = q->value(r, cJCh).toDateTime(); }
        if (cOCh >= 0) { job.orderChanged = q->value(r, cOCh).toDateTime(); }
        PayrollWorker &w = workers.last();
        // The total is the plain sum of job pays, so negative pays can make it negative. The
        // sheet, the marking and the review each treat that case specially.
        w.total += job.pay;
        w.jobs.append(job);
        progress.setDone(r + 1);
    }
    return workers;
}

SheetPlan payrollSheet(PayrollKind kind, const ReportPeriod &period, const QList<PayrollWorker> &workers)
{
    const PayrollTexts t = payrollTexts(kind);
    SheetPlan p;
    p.title = t.sheetName;
    p.templateName = QStringLiteral("Зарплата_сотрудников.xlsx");
    // Leaves room for up to eleven steps per worker (nine texts, the total, a possible red) plus
    // the fixed steps.
    p.steps.reserve(static_cast<size_t>(workers.size()) * 11 + 8);
    p.text(2, 1, t.titleStart + period.fromText() + QStringLiteral(" по ") + period.toText());
    // Worker rows start at 5, and after the loop n is one past the last. Example: three workers
    // fill rows 5 to 7, the borders cover rows 4 to 7, and the footnote goes to row 10.
    int n = 5;
    for (const PayrollWorker &w : workers) {
        p.text(n, 1, w.uchNum);
        p.text(n, 2, w.fio);
        p.text(n, 3, w.passport);
        p.text(n, 4, w.passpOrgan);
        p.text(n, 5, w.passpDate);
        p.text(n, 6, w.phone);
        p.text(n, 7, w.bankName);
        p.text(n, 8, w.bankBill);
        p.text(n, 9, w.bankCard);
        p.number(n, 10, w.total);
        if (w.total < Money()) { p.red(SheetRange::cell(n, 10)); }
        ++n;
    }
    p.thinBorders({4, 1, n - 1, 10});
    const int m = n + 2;
    p.merge(SheetRange::row(m, 1, 10));
    p.alignLeft(SheetRange::row(m, 1, 10));
    p.text(m, 1, t.footnote);
    return p;
}

PayrollMarking payrollMarking(const QList<PayrollWorker> &workers, int chunk)
{
    // Jobs by the pay the sheet showed, in the order listed.
    QMap<Money, QList<qint64>> byPay;
    PayrollMarking marking;
    for (const PayrollWorker &w : workers) {
        // Workers with a negative total are skipped entirely. jobs counts only the kept jobs, so
        // the caller can compare it with the number of rows updated.
        if (w.total < Money()) { continue; }
        for (const PayrollJob &j : w.jobs) {
            byPay[j.pay].append(j.id);
            ++marking.jobs;
        }
    }
    // QMap walks the pays in ascending order, and each pay's IDs are cut into chunks. Example:
    // 2500 jobs of one pay with chunk 1000 give three statements of 1000, 1000 and 500 IDs.
    for (auto it = byPay.cbegin(); it != byPay.cend(); ++it) {
        const QList<qint64> &ids = it.value();
        for (qsizetype from = 0; from < ids.size(); from += chunk) {
            QStringList part;
            for (qsizetype i = from; i < qMin(ids.size(), from + chunk); ++i) { part << QString::number(ids.at(i)); }
            // The conditions on payed and tarif make a statement pass over a job that is already
            // paid or whose pay no longer matches the read. Such a statement then updates fewer
            // rows than it lists.
            marking.statements << QStringLiteral("Update worker_jobs wj set wj.payed = 1 where wj.id in (") +
                                      part.join(QLatin1Char(',')) +
                                      QStringLiteral(") and coalesce(wj.payed, 0) <> 1 and coalesce(wj.tarif, 0) = ") +
                                      it.key().toSqlText();
        }
    }
    return marking;
}

QStringList payrollReview(const QList<PayrollWorker> &workers)
{
    QStringList lines;
    const Money day = Money::fromInt(24);
    for (const PayrollWorker &w : workers) {
        const QString who = w.fio + QStringLiteral(" (") + w.uchNum + QLatin1Char(')');
        // A negative-total worker gets one line, and his jobs are still checked below, even though
        // they will not be marked.
        if (w.total < Money()) {
            lines << who + QStringLiteral(": итог ") + w.total.toDisplay() +
                         QStringLiteral(" меньше нуля — его работы не будут отмечены");
        }
        for (const PayrollJob &j : w.jobs) {
            const QString job = who + QStringLiteral(", работа № ") + QString::number(j.id) + QStringLiteral(" в заказе № ") +
                                QString::number(j.orderId);
            if (j.hours > day) { lines << job + QStringLiteral(": ") + j.hours.toDisplay() + QStringLiteral(" ч — больше суток"); }
            if (j.hours > Money() && j.pay.isZero()) {
                lines << job + QStringLiteral(": ") + j.hours.toDisplay() + QStringLiteral(" ч без оплаты");
            }
            // Both times must be valid; if either is missing, this check is skipped.
            if (j.changed.isValid() && j.orderChanged.isValid() && j.changed > j.orderChanged) {
                lines << job + QStringLiteral(": изменена после закрытия заказа");
            }
        }
    }
    return lines;
}
