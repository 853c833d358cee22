// The embedded engine as several copies of the program use it, and the files it makes.
#include "localusers.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// What a second copy of the program was doing when it was killed.
struct DeadCopyCase
{
    const char *name;
    const char *statement;
};

class DeadCopy : public ::testing::TestWithParam<DeadCopyCase>
{
};

// A copy killed with -9 leaves its locks in the lock table; the others wait
// for the engine's deadlock timeout before they find it gone and clear them.
TEST_P(DeadCopy, HoldsUpTheNextSaveOfAnotherCopyOnlyBriefly)
{
    TestDb db;
    db.exec(QStringLiteral("insert into SPECS (ID, NAME) values (7, 'Loader')"));

    QProcess holder;
    holder.start(QCoreApplication::applicationDirPath() + QStringLiteral("/brantel_lockholder"),
                 {db.dbPath(), QString::fromLatin1(GetParam().statement)});
    ASSERT_TRUE(holder.waitForStarted(30000)) << qPrintable(holder.errorString());
    ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.readAllStandardError().constData();
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("ready")) << holder.readAllStandardError().constData();
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(30000));

    QElapsedTimer clock;
    clock.start();
    EXPECT_NO_THROW(db.exec(QStringLiteral("update SPECS set NAME = 'Packer' where ID = 7")));
    const qint64 waited = clock.elapsed();
    // A behaviour check, not a timing: the default timeout (10 s) is far above.
    EXPECT_LT(waited, 6000) << "the save waited " << waited << " ms";
    EXPECT_EQ(db.scalar(QStringLiteral("select NAME from SPECS where ID = 7")).toString(), QStringLiteral("Packer"));
}

INSTANTIATE_TEST_SUITE_P(Engine, DeadCopy,
                         ::testing::Values(DeadCopyCase{"Reading", "update SPECS set NAME = NAME where ID = -1"},
                                           DeadCopyCase{"HoldingTheRow", "update SPECS set NAME = 'Sorter' where ID = 7"}),
                         [](const ::testing::TestParamInfo<DeadCopyCase> &info) { return std::string(info.param.name); });

// The engine makes a new file readable and writable by its group whatever the umask.
TEST(NewDatabase, IsReadableByItsOwnerOnlyWhateverTheUmask)
{
    QTemporaryDir dir;
    for (const mode_t mask : {mode_t(002), mode_t(022), mode_t(077)}) {
        const QString path = dir.filePath(QStringLiteral("new%1.gdb").arg(mask, 3, 8, QLatin1Char('0')));
        ConnectionSettings s;
        s.database = path;
        s.forcedWrites = false;
        const mode_t before = ::umask(mask);
        {
            Connection db;
            EXPECT_NO_THROW(TDM::createDatabase(&db, s));
        }
        ::umask(before);
        EXPECT_EQ(modeOf(path), 0600u) << "umask " << std::oct << mask;
    }
}

}   // namespace
