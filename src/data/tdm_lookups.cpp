// Lookup and parameter operations of the data module.
#include "tdm.h"

#include "writescope.h"

// Names are compared case-insensitively through Upper on both sides. The value is the row's second
// column. A missing row, or a row with fewer than two columns, yields an empty string.
QString TDM::GetSysParam(const QString &paramName)
{
    const QList<QVariant> row =
        readRow(QStringLiteral("Select * from SYSTEM_PARAMS where Upper(Name) = Upper(%1)").arg(quoted(paramName)));
    return row.size() > 1 ? row.at(1).toString() : QString();
}

void TDM::SaveSysParam(const QString &paramName, const QString &value)
{
    WriteScope scope(CustRWTr);
    CustRWQuery->close();
    CustRWQuery->setSelectSql(QStringLiteral("Select * from SYSTEM_PARAMS where Upper(Name) = Upper(%1)").arg(quoted(paramName)));
    CustRWQuery->open();
    // The parameter is treated as missing when no row is found or when its value column is NULL;
    // then an INSERT is chosen instead of an UPDATE.
    const bool missing = CustRWQuery->isEmpty() || CustRWQuery->value(0, 1).isNull();
    CustRWQuery->close();
    const QString sql =
        missing
            ? QStringLiteral("INSERT INTO SYSTEM_PARAMS (NAME, \"VALUE\") VALUES (%1, %2)").arg(quoted(paramName), quoted(value))
            : QStringLiteral("Update system_params s set s.\"VALUE\" = %1 where s.name = upper(%2)")
                  .arg(quoted(value), quoted(paramName));
    // The INSERT or UPDATE runs in CustRWTr through the scope and is committed at once.
    scope.execute(sql);
    scope.commit();
}

// The select must return the ID first and the name second, because each choice takes its text from
// column 1 (trimmed) and its id from column 0. An empty result leaves strList empty.
void TDM::StrListFromCat(const QString &sqlStr, ChoiceList &strList, bool checkOld)
{
    CustRQuery->close();
    QString sql = sqlStr;
    if (checkOld) {
        // The test looks for WHERE anywhere in the uppercased text. So a select with the word only
        // in a subquery or a name still takes the "and" branch.
        if (sql.toUpper().contains(QLatin1String("WHERE"))) {
            sql += QStringLiteral(" and \n((isOLD is null) or (IsOLD = 0))");
        } else {
            sql += QStringLiteral(" where \n(isOLD is null) or (IsOLD = 0)");
        }
    }
    CustRQuery->setSelectSql(sql);
    CustRQuery->openFresh();
    CustRQuery->fetchAll();
    strList.clear();
    for (int r = 0; r < CustRQuery->rowCount(); ++r) {
        strList.append({CustRQuery->value(r, 1).toString().trimmed(), CustRQuery->value(r, 0).toLongLong()});
    }
    CustRQuery->close();
}

void TDM::StrListFromCatNum(int catNum, ChoiceList &strList, bool checkOld)
{
    QString sql =
        QStringLiteral("select ID, NAME from catalog where catalog.catnum = %1 and catalog.id > catalog.catnum *10").arg(catNum);
    if (checkOld) { sql += QStringLiteral("\n and ((isOLD is null) or (IsOLD = 0))"); }
    // The category text already carries its own parenthesized ISOLD filter, so false keeps
    // StrListFromCat from appending a second one. For example, catNum 200 selects catnum = 200
    // with IDs above 2000.
    StrListFromCat(sql, strList, false);
}

// This is a linear scan that returns the first choice with the id, or -1 if none matches.
int TDM::GetItemIndexByObjInt(const ChoiceList &strList, qint64 objInt)
{
    for (int i = 0; i < strList.size(); ++i) {
        if (strList.at(i).id == objInt) { return i; }
    }
    return -1;
}

QString TDM::GetSpecName(qint64 specId)
{
    return readValue(QStringLiteral("Select Name from specs where ID = %1").arg(specId)).toString();
}
QString TDM::GetNameFromCat(qint64 catId)
{
    return readValue(QStringLiteral("Select Name from CATALOG where ID = %1").arg(catId)).toString();
}
QString TDM::GetUserName(qint64 userId)
{
    return readValue(QStringLiteral("Select Login from Users where Id = %1").arg(userId)).toString();
}
QString TDM::GetWorkerName(qint64 workerId)
{
    return readValue(QStringLiteral("Select FIO_SHORT from WORKERS where Id = %1").arg(workerId)).toString();
}

// Each blank that is followed by a blank swallows that one, so three blanks become two, not one.
// The result is the surname and initials, for example "Smith  John Paul" becomes "Smith J.P.".
QString TDM::GetShortName(const QString &userName)
{
    // One left-to-right pass turning each pair of blanks into one.
    QString s;
    for (qsizetype i = 0; i < userName.size(); ++i) {
        s += userName.at(i);
        if (userName.at(i) == QLatin1Char(' ') && i + 1 < userName.size() && userName.at(i + 1) == QLatin1Char(' ')) { ++i; }
    }
    qsizetype b = 0, e = s.size();
    // Trimming drops every character with a code up to 32, so control characters go as well as
    // spaces.
    while (b < e && s.at(b).unicode() <= ' ') { ++b; }
    while (e > b && s.at(e - 1).unicode() <= ' ') { --e; }
    s = s.mid(b, e - b);
    if (s.isEmpty()) { return {}; }
    // A name that already has a dot, or a single word, is returned unchanged.
    if (s.contains(QLatin1Char('.')) || !s.contains(QLatin1Char(' '))) { return s; }
    const qsizetype p1 = s.indexOf(QLatin1Char(' '));
    const QString surname = s.left(p1);
    const QString rest = s.mid(p1 + 1);
    const qsizetype p2 = rest.indexOf(QLatin1Char(' '));
    const QString given = p2 < 0 ? rest : rest.left(p2);
    const QString remainder = p2 < 0 ? QString() : rest.mid(p2 + 1);
    // The given name is empty when blanks remain together after collapsing. For example, "Smith
    // John" becomes "Smith  John", the rest starts with a blank, and the result is "-".
    if (given.isEmpty()) { return QStringLiteral("-"); }
    QString out = surname + QLatin1Char(' ') + given.at(0) + QLatin1Char('.');
    // Only the first character of everything after the given name is used, so "A B C D" gives "A
    // B.C.".
    if (!remainder.isEmpty()) { out += remainder.at(0) + QLatin1String("."); }
    return out;
}

Money TDM::GetJobDefStavka(qint64 ordPointId, qint64 specId, Money hours, qint64 workerId, Money hoursPrM)
{
    // Zero hours returns a default Money without calling the server procedure.
    if (hours.isZero()) { return {}; }
    const QVariant v = readValue(QStringLiteral("Select Stavka from Get_DefJob_Stavka(%1, %2 , %3,%4,%5)")
                                     .arg(ordPointId)
                                     .arg(specId)
                                     .arg(hours.toSqlText())
                                     .arg(workerId)
                                     .arg(hoursPrM.toSqlText()));
    return v.isNull() ? Money() : v.value<Money>();
}

Money TDM::GetSpecDefPrice(qint64 specId, qint64 clientId)
{
    // CustRTr's current transaction is ended first, if one is active.
    CustRTr->commitIfActive();
    // A client's own rate for the specialty comes first. The specialty's WORKER_TAX_DEF is used
    // when there is no client, no such rate, or the rate is NULL.
    if (clientId > 0) {
        const QVariant v = readValue(
            QStringLiteral("Select STAVKA from CLIENT_TAXES where CLient_ID = %1 and Spec_ID = %2").arg(clientId).arg(specId));
        if (!v.isNull()) { return v.value<Money>(); }
    }
    const QVariant v = readValue(QStringLiteral("Select WORKER_TAX_DEF from specs where ID = %1").arg(specId));
    return v.isNull() ? Money() : v.value<Money>();
}
