#pragma once

#include <QString>
#include <QtGlobal>

// The signed-in user, filled once by the sign-in.
struct CurrentUserRec
{
    qint16 ID = 0;
    QString UserName;
    quint8 Role = 0;
};

namespace Roles {
constexpr int Director = 1;
constexpr int Head = 2;
constexpr int Manager = 3;
}   // namespace Roles
