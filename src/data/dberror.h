#pragma once

#include <QString>
#include <stdexcept>

// An error reported by the database server or by the data layer itself.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message, long gdsCode = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_gdsCode(gdsCode) {}
    QString message() const { return m_message; }
    long gdsCode() const { return m_gdsCode; }

private:
    QString m_message;
    long m_gdsCode;
};

// Ends the current action quietly: whoever raised it has already told the user.
class AbortAction : public std::exception
{
public:
    const char *what() const noexcept override { return "action aborted"; }
};
