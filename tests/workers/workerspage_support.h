#pragma once

#include "messages.h"
#include "tdm.h"
#include "testdb.h"
#include "workerspage.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A fresh database with a signed-in director and the workers tab over it.
class WorkersPageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Msg::setTestMode(true);
        Msg::clearLog();
        db.signInAs(QStringLiteral("boss"), 1);
        DM->RefreshCatalogs();
    }

    qint64 addWorker(const QString &fio, const QString &shortName, int gender = 1001)
    {
        db.exec(QStringLiteral("insert into WORKERS (FIO, FIO_SHORT, GEND_ID) values (%1, %2, %3)")
                    .arg(TDM::quoted(fio), TDM::quoted(shortName))
                    .arg(gender));
        return db.scalar(QStringLiteral("select max(ID) from WORKERS")).toLongLong();
    }

    void openPage()
    {
        page = std::make_unique<WorkersPage>();
        page->resize(1100, 700);
        page->show();
        page->WorkersTabShow();
    }

    Dataset *ds() const { return DM->WorkersList_Q; }
    qint64 currentId() const { return ds()->currentRow() < 0 ? -1 : ds()->intValue(QStringLiteral("ID")); }

    // IDs of the list in its order.
    QList<qint64> listIds() const
    {
        ds()->fetchAll();
        QList<qint64> ids;
        for (int r = 0; r < ds()->rowCount(); ++r) { ids << ds()->value(r, QStringLiteral("ID")).toLongLong(); }
        return ids;
    }

    // A JPEG file of the given size and colour in the temporary folder.
    QString jpeg(const QString &name, int w, int h, Qt::GlobalColor color)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(color);
        const QString path = files.filePath(name);
        EXPECT_TRUE(img.save(path, "JPG"));
        return path;
    }

    static bool logHas(const QString &text)
    {
        for (const QString &e : Msg::log()) {
            if (e.contains(text)) { return true; }
        }
        return false;
    }

    TestDb db;
    QTemporaryDir files;
    std::unique_ptr<WorkersPage> page;
};
