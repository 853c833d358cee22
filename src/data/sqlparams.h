#pragma once

#include <QString>
#include <QStringList>

// Turns ":NAME" placeholders into "?" and lists the names in order of
// appearance (upper case; a name used twice is listed twice). Quoted strings,
// quoted identifiers and comments are left alone.
struct ParsedSql
{
    QString sql;
    QStringList names;
};

ParsedSql parseNamedParams(const QString &sql);

// Splits a script into statements the way isql does, honouring
// "SET TERM x ;". Comments are kept inside statements; empty ones dropped.
QStringList splitSqlScript(const QString &script);
