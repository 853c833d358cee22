#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

// An error reported by the database server or by the data layer itself.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message, long gdsCode = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_gdsCode(gdsCode)
    {
        if (gdsCode) { m_codes << gdsCode; }
    }
    DbError(const QString &message, const QList<long> &codes)
        : std::runtime_error(message.toStdString()), m_message(message), m_gdsCode(codes.value(0)), m_codes(codes)
    {}
    QString message() const { return m_message; }
    // The first of the server's error codes (0: none).
    long gdsCode() const { return m_gdsCode; }
    // Every code of the server's status, in its order.
    QList<long> codes() const { return m_codes; }
    bool hasCode(long code) const { return m_codes.contains(code); }
    // The server cannot be reached any more (or could not be reached again):
    // the network or the server went away, or the server shut the database down.
    bool isConnectionLost() const { return isConnectionLost(m_codes); }
    static bool isConnectionLost(const QList<long> &codes)
    {
        // network error, connect refused, read and write errors, connection
        // lost (twice), attachment shut down
        for (long c : {335544721L, 335544722L, 335544726L, 335544727L, 335544741L, 335544648L, 335544856L}) {
            if (codes.contains(c)) { return true; }
        }
        return false;
    }

    // A text value longer than the column that would store it: the field and
    // the column's length in characters (set by the data layer before sending).
    QString tooLongField() const { return m_tooLongField; }
    int tooLongLimit() const { return m_tooLongLimit; }
    static DbError textTooLong(const QString &field, int limit)
    {
        DbError e(QStringLiteral("Значение поля %1 длиннее %2 символов (string right truncation).").arg(field).arg(limit),
                  StringTruncationCode);
        e.m_tooLongField = field;
        e.m_tooLongLimit = limit;
        return e;
    }
    // The engine's code for "string right truncation".
    static constexpr long StringTruncationCode = 335544914;

private:
    QString m_message;
    long m_gdsCode;
    QList<long> m_codes;
    QString m_tooLongField;
    int m_tooLongLimit = 0;
};

// Ends the current action quietly: whoever raised it has already told the user.
class AbortAction : public std::exception
{
public:
    const char *what() const noexcept override { return "action aborted"; }
};
