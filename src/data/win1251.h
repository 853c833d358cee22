#pragma once

#include <QByteArray>
#include <QString>

// Text crosses the database connection in the WIN1251 code page.
namespace Win1251 {

// Throws DbError naming the first character the code page cannot hold.
QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);
QString decode(const char *data, qsizetype size);
// The first character of `text` that WIN1251 cannot hold, or a null QChar-string.
QString firstUnencodable(const QString &text);

}   // namespace Win1251
