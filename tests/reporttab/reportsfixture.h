#pragma once

// An agency for the reports: closed orders of June 2026 with their jobs and
// billing lines, the templates in the program folder, and the desktop's
// opener replaced so that finished files are only recorded.
#include "dbtest.h"
#include "office.h"
#include "reportinput.h"

#include <QDir>
#include <QFile>
#include <QStringList>

class ReportsTest : public DbTest
{
protected:
    ReportsTest()
    {
        const QString to = db.dir() + QStringLiteral("/") + QString::fromUtf8(TDM::TemplatesDir);
        QDir().mkpath(to);
        const QDir from(QStringLiteral(BRANTEL_SOURCE_DIR "/templates"));
        for (const QString &f : from.entryList({QStringLiteral("*.xlsx")}, QDir::Files)) {
            QFile::copy(from.filePath(f), to + QLatin1Char('/') + f);
        }
        Office::setOpener({[](const QString &) { return QString(); },
                           [this](const QString &path) {
                               opened << path;
                               return true;
                           }});
    }
    ~ReportsTest() override { Office::setOpener({}); }

    const ReportPeriod june = ReportPeriod::days(QDate(2026, 6, 1), QDate(2026, 6, 30));
    const QDate day{2026, 6, 10};

    // An open order; close() closes it once its jobs are in, as the office does.
    qint64 order(qint64 client, const QDate &date) { return agency.order(client, date); }
    void close(qint64 order) { db.exec(QStringLiteral("update ORDERS set IS_CLOSED = 1 where ID = %1").arg(order)); }
    qint64 point(qint64 order)
    {
        if (!m_spec) { m_spec = agency.spec(QStringLiteral("Грузчик")); }
        return agency.point(order, m_spec, QTime(9, 0), QTime(17, 0));
    }
    // A worker with bank details (or without).
    qint64 worker(const QString &fio, bool bank = true)
    {
        return agency.worker(fio, {.more = bank ? Columns{{QStringLiteral("BANKNAME"), QStringLiteral("Сбербанк")},
                                                          {QStringLiteral("PASSPORT_SER"), QStringLiteral("4510")},
                                                          {QStringLiteral("PASSPORT_NUM"), QStringLiteral("123456")}}
                                                : Columns{}});
    }
    qint64 job(qint64 point, qint64 worker, const QVariant &pay, const QVariant &hours = 8)
    {
        return agency.job(point, worker, {.hours = hours, .tarif = pay});
    }
    QVariant payed(qint64 job) { return db.scalar(QStringLiteral("select PAYED from WORKER_JOBS where ID = %1").arg(job)); }

    QStringList opened;

private:
    qint64 m_spec = 0;
};
