#pragma once

#include "fbclient.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QVariant>

// Runs the built kvelar-admin as a separate process.
struct ToolResult
{
    int exitCode = -1;
    QString out;
    QString err;
};
ToolResult runTool(const QStringList &args, const QByteArray &input = {});
// The same for the kvelar-admin at `program`, with its own environment.
ToolResult runToolAt(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                     const QByteArray &input = {});

// Reads from a database the tool made, through its own attachment.
class DbReader
{
public:
    explicit DbReader(const QString &path);
    QVariant scalar(const QString &sql, const QList<QVariant> &params = {});
    QList<QList<QVariant>> rows(const QString &sql);

private:
    Connection m_db;
};
