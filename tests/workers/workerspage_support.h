#pragma once

#include "dbtest.h"
#include "tdm.h"
#include "testfiles.h"
#include "workerspage.h"

#include <QTemporaryDir>
#include <memory>

// A fresh database with a signed-in director and the workers tab over it.
class WorkersPageFixture : public DbTest
{
protected:
    void SetUp() override
    {
        db.signInAs(QStringLiteral("boss"), 1);
        DM->RefreshCatalogs();
    }

    // A man unless another gender is given, as the card shows a new worker.
    qint64 addWorker(const QString &fio, qint64 gender = 1001) { return agency.worker(fio, {.gender = gender}); }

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

    // A JPEG file of the given size and colour in the test's own folder.
    QString jpeg(const QString &name, int w, int h, Qt::GlobalColor color)
    {
        const QString path = TestFiles::write(files.filePath(name), TestFiles::jpeg(TestFiles::plain(w, h, color)));
        EXPECT_FALSE(path.isEmpty()) << qPrintable(name);
        return path;
    }

    QTemporaryDir files;
    std::unique_ptr<WorkersPage> page;
};
