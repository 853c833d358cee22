#pragma once

#include "qtprint.h"
#include "tdm.h"

#include <QList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <utility>

// Column values of one row, bound as statement parameters (never spliced into
// the statement's text): {{"FIO", "Иванов Иван"}, {"HAVELKM", 1}}.
using Columns = QList<std::pair<QString, QVariant>>;

// A fresh embedded database made by the project's own schema code, in a
// temporary program folder, with a data module attached to it; or, given
// the settings of a database on a server, that database made the same way.
class TestDb
{
public:
    TestDb();
    explicit TestDb(const ConnectionSettings &where);
    ~TestDb();
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;
    QString dir() const { return m_dir.path(); }
    QString dbPath() const;
    ConnectionSettings settings() const;
    TDM &dm() { return *m_dm; }
    // Runs one statement and commits it.
    void exec(const QString &sql);
    QVariant scalar(const QString &sql);
    // Inserts one row and commits it; the key the server gave the row
    // (`returning ID`). No columns: a row of defaults.
    qint64 insert(const QString &table, const Columns &values);
    // Adds a user and makes it the signed-in one.
    qint64 signInAs(const QString &login, int role);

private:
    void make();

    QTemporaryDir m_dir;
    ConnectionSettings m_settings;
    std::unique_ptr<TDM> m_dm;
};
