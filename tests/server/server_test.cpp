// The program on a Firebird server: start-up with the server named in the
// configuration file, the worker register and card, and two copies of the
// program booking one worker at the same moment.
#include "server_fixture.h"

#include "dbeditors.h"
#include "passwordhash.h"
#include "programfolder.h"
#include "tdm.h"
#include "workercard.h"
#include "workerspage.h"

#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Start-up of the program whose Kvelar.cfg names a database on the server.
class ServerStartUp : public ::testing::Test
{
protected:
    // Before each test this starts the private server, creates the schema there and adds the user
    // ivan with the hashed password secret, committed so the program's own sign-in can find it.
    void SetUp() override
    {
        SKIP_WITHOUT_SERVER();
        ASSERT_TRUE(server.start()) << qPrintable(server.problem());
        where = server.settings(server.path(QStringLiteral("KVELARDB.GDB")));
        Connection maker;
        TDM::createDatabase(&maker, where);
        Transaction tr(&maker, QStringLiteral("UserTr"), Isolation::Snapshot);
        Statement st(&maker, &tr, QStringLiteral("insert into USERS (LOGIN, PASS, ISADMIN) values ('ivan', ?, 1)"));
        st.setParam(0, PasswordHash::hash(QStringLiteral("secret")));
        st.execute();
        tr.commit();
    }
    // Writes the configuration, makes a fresh data module and points the global DM at it before
    // DataModuleCreate runs. A recording UI supplies ivan's login and password and logs each call
    // it gets; the return value says whether start-up succeeded.
    bool start(const QByteArray &cfg)
    {
        folder.writeCfg(cfg);
        dm = std::make_unique<TDM>();
        DM = dm.get();
        ui = std::make_unique<RecordingUi>(dm.get());
        ui->login = QStringLiteral("ivan");
        ui->password = QStringLiteral("secret");
        return dm->DataModuleCreate(*ui, folder.path());
    }
    // Two configuration lines, the server database and its password, in the form the program reads
    // from Kvelar.cfg.
    QByteArray cfgFor(const QString &password) const
    {
        return QStringLiteral("Database=%1\nDbPassword=%2\n").arg(where.database, password).toUtf8();
    }

    CleanBoxes boxes;
    FirebirdServer server;
    ConnectionSettings where;
    ProgramFolder folder;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<RecordingUi> ui;
};

TEST_F(ServerStartUp, SignsInThroughTheServerNamedInTheConfiguration)
{
    // No database file beside the program: only the server's is used.
    ASSERT_TRUE(start(cfgFor(server.password()))) << qPrintable(ui->calls.join(QLatin1Char('\n')));
    // Only the window title and the sign-in were asked for; a failed connection instead adds
    // connectError and terminate, as the next test shows.
    EXPECT_EQ(ui->calls, (QStringList{QStringLiteral("title:Kvelar"), QStringLiteral("signIn:")}));
    EXPECT_EQ(dm->CurrentUser.UserName, QStringLiteral("ivan"));
    EXPECT_TRUE(dm->WorkersList_Q->isOpen());
    // TCPv4 shows the attachment went through the server rather than opening a local file.
    EXPECT_EQ(dm->readValue(QStringLiteral("select MON$REMOTE_PROTOCOL from MON$ATTACHMENTS "
                                           "where MON$ATTACHMENT_ID = current_connection"))
                  .toString()
                  .trimmed(),
              QStringLiteral("TCPv4"));
    // The connection lines stay as they were; the login is remembered below them.
    EXPECT_EQ(folder.readCfg(), cfgFor(server.password()) + "LastLogin=ivan\n");
}

TEST_F(ServerStartUp, ServerThatRefusesOrIsGoneEndsWithTheConnectionError)
{
    // The first two cases have the same flags; the password choice below tells them apart by
    // whether the description starts with no.
    const struct
    {
        const char *what;
        bool stopServer;
        bool rightPassword;
    } cases[] = {
        {"a wrong server password", false, false},
        {"no password: the built-in one is not the server's", false, false},
        {"the server stopped", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The server is never restarted within the loop, so the stopped-server case must stay
        // last.
        if (c.stopServer) { server.stop(); }
        const QString password = c.rightPassword                       ? server.password()
                                 : QByteArray(c.what).startsWith("no") ? QString()
                                                                       : server.password() + QLatin1Char('x');
        QByteArray cfg = cfgFor(password);
        // With no password, the DbPassword line is left out altogether rather than written empty.
        if (password.isEmpty()) { cfg = QStringLiteral("Database=%1\n").arg(where.database).toUtf8(); }
        EXPECT_FALSE(start(cfg));
        EXPECT_EQ(ui->calls,
                  (QStringList{QStringLiteral("title:Kvelar"), QStringLiteral("connectError"), QStringLiteral("terminate")}));
        // A failed start-up leaves the configuration byte for byte as it was written, with no
        // LastLogin added.
        EXPECT_EQ(folder.readCfg(), cfg);
        // Both are released, the UI first, before the next case's start makes new ones.
        ui.reset();
        dm.reset();
    }
}

// The worker register and card on a database on the server.
class ServerRegister : public ServerTest
{
};

TEST_F(ServerRegister, ListsTheWorkersAndSavesACard)
{
    db->signInAs(QStringLiteral("boss"), Roles::Director);
    DM->RefreshCatalogs();
    // Борисов is made first but listed second; the rows come back in name order, so Антонов is row
    // 0 and the current record the card edits.
    const qint64 b = agency->worker(QStringLiteral("Борисов Борис"));
    const qint64 a = agency->worker(QStringLiteral("Антонов Антон"));
    WorkersPage page;
    page.resize(1100, 700);
    page.show();
    page.WorkersTabShow();
    EXPECT_EQ(protocolOf(db->dm()), QStringLiteral("TCPv4"));
    Dataset *list = DM->WorkersList_Q;
    list->fetchAll();
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->value(0, QStringLiteral("ID")).toLongLong(), a);
    EXPECT_EQ(list->value(1, QStringLiteral("ID")).toLongLong(), b);
    ASSERT_EQ(list->intValue(QStringLiteral("ID")), a);

    // The same button switches between edit and save; its caption shows which step comes next.
    page.WorkerEdit_btnClick();
    ASSERT_EQ(page.WorkerEdit_btn->text(), QStringLiteral("Сохранить"));
    page.Card->WorkerPhone1_Edt->setFocus();
    QTest::keyClicks(page.Card->WorkerPhone1_Edt, QStringLiteral("+7 921 555-01-02"));
    page.WorkerEdit_btnClick();
    EXPECT_EQ(page.WorkerEdit_btn->text(), QStringLiteral("Редактировать"));
    // No message box came up during the save.
    EXPECT_TRUE(Boxes::all().isEmpty()) << qPrintable(Boxes::all());

    // Another attachment to the server sees the saved card.
    Connection other;
    // A separate attachment with a read-committed, read-only transaction sees only what the card's
    // save committed.
    other.open(server.settings(server.path(QStringLiteral("KVELARDB.GDB"))));
    Transaction tr(&other, QStringLiteral("ReadTr"), Isolation::ReadCommittedReadOnly);
    Statement st(&other, &tr, QStringLiteral("select PHONE1 from WORKERS where ID = ?"));
    st.setParam(0, a);
    st.openCursor();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("+7 921 555-01-02"));
}

// Two copies of the program, each with its own connection through the
// server, book the same worker on two overlapping points at the same
// moment: the other copy holds the worker while it writes its job, this
// copy's save waits for it, then finds that job and saves nothing.
class ServerBooking : public ServerTest
{
};

TEST_F(ServerBooking, TwoProgramsBookingOneWorkerAtOnceCannotBothPass)
{
    const qint64 user = db->signInAs(QStringLiteral("manager"), Roles::Manager);
    const qint64 client = agency->client(QStringLiteral("ООО Ромашка"));
    const qint64 spec = agency->spec(QStringLiteral("Грузчик"));
    const QDate date(2024, 5, 20);
    const qint64 orderA = agency->order(client, date);
    agency->point(orderA, spec, QTime(9, 0), QTime(14, 0));
    const qint64 orderB = agency->order(client, date);
    // The two points overlap from 10:00 to 14:00 on the same day.
    agency->point(orderB, spec, QTime(10, 0), QTime(15, 0));
    const qint64 worker = agency->worker(QStringLiteral("Петров Петр"));

    // The helper gets the database, client, order A, worker and user on its command line and the
    // server password on its input; it prints holding once it holds the worker and waits for a go
    // line.
    QProcess other;
    other.start(QCoreApplication::applicationDirPath() + QStringLiteral("/brantel_bookjob"),
                {db->settings().database, QString::number(client), QString::number(orderA), QString::number(worker),
                 QString::number(user)});
    ASSERT_TRUE(other.waitForStarted(30000));
    other.write(server.password().toUtf8() + '\n');
    // Keeps reading until a whole line is in, or until no data arrives for 60 seconds.
    while (!other.canReadLine() && other.waitForReadyRead(60000)) {}
    ASSERT_EQ(other.readLine().trimmed(), QByteArray("holding")) << other.readAllStandardError().constData();

    // This copy: the orders tab on order B, the same worker in a new job.
    TDM &dm = db->dm();
    // Puts this copy on order B with a new, not yet posted job for the same worker.
    dm.Men_OpenClientOrders(client);
    ASSERT_TRUE(dm.Men_Ord_Q->locate(QStringLiteral("ID"), orderB));
    dm.Men_ReloadOrder();
    dm.Men_Jobs_Q->append();
    dm.Men_Jobs_SetWorker(worker, Money(), Money(), QString());
    // Atomic because the callback can run on the save thread while the main thread reads the
    // count.
    std::atomic<int> overlaps{0};
    qint64 overlapJob = 0;
    dm.OnWorkerOverlap = [&](const WorkerFreeResult &r) {
        overlapJob = r.otherJobId;
        ++overlaps;
    };
    dm.OnWorkerNear = [](const WorkerFreeResult &) { return true; };
    std::promise<void> atHold;
    std::atomic<bool> atHoldSet{false};
    // Context object for the connection below; the connection ends when this object goes out of
    // scope at the end of the test.
    const QObject listening;
    // DirectConnection runs the handler on the thread that emits traced, which is the save thread,
    // because nothing runs the main thread's event loop while it waits.
    QObject::connect(
        dm.DB, &Connection::traced, &listening,
        [&](TraceKind kind, const QString &text) {
            // The first statement naming WORKER_JOB_LOCKS marks that the save has asked for the
            // worker; exchange lets only that one set the promise, since a second set_value would
            // throw.
            if (kind == TraceKind::Statement && text.contains(QLatin1String("WORKER_JOB_LOCKS")) && !atHoldSet.exchange(true)) {
                atHold.set_value();
            }
        },
        Qt::DirectConnection);
    std::promise<void> done;
    std::atomic<bool> failed{false};
    // The post runs on its own thread because it blocks while the other program holds the worker,
    // and the main thread must stay free to send go.
    std::thread save([&] {
        try {
            dm.Men_Jobs_Q->post();
        } catch (...) {
            failed = true;
        }
        // Set even after an exception, so the waits below never hang on a failed save.
        done.set_value();
    });
    auto doneFuture = done.get_future();
    const bool asked = atHold.get_future().wait_for(30s) == std::future_status::ready;
    // Not a timing: the save cannot end while the other program holds the worker.
    const bool waited = asked && doneFuture.wait_for(300ms) == std::future_status::timeout;
    // Lets the other program commit its job and finish; closing its input follows.
    other.write("go\n");
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(60000));
    // Joined only after the other program is done, since the save cannot end before then.
    save.join();
    const QByteArray otherSaid = other.readAllStandardOutput().trimmed();

    EXPECT_TRUE(asked) << "this save never asked for the worker";
    EXPECT_TRUE(waited) << "this save went on without waiting for the other program";
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().constData();
    ASSERT_TRUE(otherSaid.startsWith("saved ")) << otherSaid.constData();
    // The text after the prefix saved and its space, six characters in all, is the other program's
    // job id.
    const qint64 otherJob = otherSaid.mid(6).toLongLong();
    EXPECT_FALSE(failed);
    EXPECT_EQ(overlaps, 1);
    EXPECT_EQ(overlapJob, otherJob);
    // This copy's unsaved job is gone from the list, and the database holds only the other
    // program's job, on order A.
    EXPECT_EQ(dm.Men_Jobs_Q->rowCount(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from WORKER_JOBS where WORKER_ID = %1").arg(worker)).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("select ODR_ID from ORDER_POINTS p join WORKER_JOBS j on j.ORDER_POINT_ID = p.ID "
                                        "where j.ID = %1")
                             .arg(otherJob))
                  .toLongLong(),
              orderA);
}

}   // namespace
