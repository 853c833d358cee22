#pragma once

#include "tdm.h"

#include <QTemporaryDir>
#include <memory>

// A fresh embedded database made by the project's own schema code, in a
// temporary program folder, with a data module attached to it.
class TestDb
{
public:
    TestDb();
    ~TestDb();
    QString dir() const { return m_dir.path(); }
    QString dbPath() const;
    ConnectionSettings settings() const;
    TDM &dm() { return *m_dm; }
    // Runs one statement and commits it.
    void exec(const QString &sql);
    QVariant scalar(const QString &sql);
    // Adds a user and makes it the signed-in one.
    qint64 signInAs(const QString &login, int role);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
};
