#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The configuration file beside the program: name=value lines, names without
// regard to case. Lines the program does not know are kept as they were read
// (byte for byte) and in their order; the file is written back in the
// encoding and with the line ends it was read with.
class KvelarConfig
{
public:
    enum class Encoding { Win1251, Utf8, Utf8Bom };

    // Reads the whole file; throws DbError when it is missing, unreadable or
    // larger than MaxSize.
    void load(const QString &path);
    static constexpr qint64 MaxSize = 1024 * 1024;
    // Writes the file back to where it was read from; throws DbError on failure.
    void save() const;

    QString path() const { return m_path; }
    Encoding encoding() const { return m_encoding; }
    bool crlf() const { return m_crlf; }
    // Lines in their order, decoded.
    QStringList lines() const;

    // The value of the first line with this name; empty when there is none.
    QString value(const QString &name) const;
    bool contains(const QString &name) const;
    // Replaces the value of an existing line in place or appends a line;
    // an empty value removes the line.
    void setValue(const QString &name, const QString &value);

    // Keys of the program.
    static constexpr const char *LastLoginKey = "LastLogin";
    // Optional connection settings: host:path of a database on a server, or a
    // file path; the administrator password. Read only, never written or shown.
    static constexpr const char *DatabaseKey = "Database";
    static constexpr const char *DbPasswordKey = "DbPassword";

private:
    struct Line
    {
        QByteArray raw;   // as read; empty and unused once `changed`
        QString text;
        bool changed = false;
    };
    int indexOf(const QString &name) const;
    QString decode(const QByteArray &bytes) const;
    QByteArray encode(const QString &text) const;

    QString m_path;
    QList<Line> m_lines;
    Encoding m_encoding = Encoding::Win1251;
    bool m_crlf = false;
};
