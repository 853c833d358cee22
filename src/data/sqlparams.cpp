/*
 * This splits and rewrites Firebird SQL text while leaving literal and commented text untouched.
 * skipQuotedOrComment is the one scanner: at a position it measures a quoted string, quoted
 * identifier, line comment or block comment. parseNamedParams copies such spans verbatim and
 * rewrites ":NAME" outside them into "?". splitSqlScript uses the same spans so that a terminator
 * inside quotes or comments does not end a statement. stripComments removes comments only to test
 * a statement's content.
 */
#include "sqlparams.h"

namespace {

// A colon must be followed by a letter or underscore to start a name, so "::" or ":1" stays as
// text.
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Length of a quoted string, identifier or comment starting at i, or 0.
qsizetype skipQuotedOrComment(const QString &s, qsizetype i)
{
    const QChar c = s.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < s.size()) {
            if (s.at(j) == c) {
                // Two quotes in a row are an escaped quote inside the span. For example, 'it''s'
                // measures 7 characters and ends at its last quote.
                if (j + 1 < s.size() && s.at(j + 1) == c) {
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        // An unterminated quote runs to the end of the text.
        return s.size() - i;
    }
    if (c == QLatin1Char('-') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('-')) {
        // A line comment includes its newline; without one it runs to the end.
        const qsizetype e = s.indexOf(QLatin1Char('\n'), i);
        return (e < 0 ? s.size() : e + 1) - i;
    }
    if (c == QLatin1Char('/') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('*')) {
        const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
        return (e < 0 ? s.size() : e + 2) - i;
    }
    return 0;
}

// The text without its comments (quoted texts kept).
QString stripComments(const QString &t)
{
    QString bare;
    for (qsizetype k = 0; k < t.size();) {
        const qsizetype n = skipQuotedOrComment(t, k);
        // Comments are dropped and quoted spans are copied, so a "--" inside a string survives.
        if (n && t.at(k) != QLatin1Char('\'') && t.at(k) != QLatin1Char('"')) {
            k += n;
        } else if (n) {
            bare += QStringView(t).mid(k, n);
            k += n;
        } else {
            bare += t.at(k++);
        }
    }
    return bare;
}

}   // namespace

ParsedSql parseNamedParams(const QString &sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        if (const qsizetype n = skipQuotedOrComment(sql, i)) {
            out.sql += QStringView(sql).mid(i, n);
            i += n;
            continue;
        }
        const QChar c = sql.at(i);
        // ":" followed by anything other than a name start is copied unchanged.
        if (c == QLatin1Char(':') && i + 1 < sql.size() && isNameStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < sql.size() && isNameChar(sql.at(j))) { ++j; }
            // Names are upper-cased, so :Ord_ID and :ORD_ID are the same name. For example, "id =
            // :Ord_ID" becomes "id = ?" with names ["ORD_ID"].
            out.names << sql.mid(i + 1, j - i - 1).toUpper();
            out.sql += QLatin1Char('?');
            i = j;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}

QStringList splitSqlScript(const QString &script)
{
    QStringList out;
    // The terminator starts as ";" and changes with each SET TERM.
    QString term = QStringLiteral(";");
    QString current;
    qsizetype i = 0;
    auto flush = [&]() {
        // A statement made only of comments is dropped.
        const QString t = current.trimmed();
        if (!stripComments(t).trimmed().isEmpty()) { out << t; }
        current.clear();
    };
    while (i < script.size()) {
        if (const qsizetype n = skipQuotedOrComment(script, i)) {
            current += QStringView(script).mid(i, n);
            i += n;
            continue;
        }
        if (QStringView(script).mid(i).startsWith(term)) {
            // "SET TERM x" ends with the old terminator and changes it.
            const QString stmt = stripComments(current).trimmed();
            i += term.size();
            // For "SET TERM ^ ;", the text before ";" is "SET TERM ^", and mid(8) gives "^". Later
            // statements then end at "^", and the SET TERM line itself is not output.
            if (stmt.startsWith(QStringLiteral("SET TERM"), Qt::CaseInsensitive)) {
                term = stmt.mid(8).trimmed();
                current.clear();
            } else {
                flush();
            }
            continue;
        }
        current += script.at(i++);
    }
    // This last flush keeps a final statement that has no terminator.
    flush();
    return out;
}
