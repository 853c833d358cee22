// Index maintenance and the SQL debug monitor.
#include "catalogsfixture.h"

#include "debugpage.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

namespace {

using Maintenance = CatalogsTab;

// Selectivity of every ordinary index, by name.
QMap<QString, double> ordinaryStats(TestDb &db)
{
    // Reads RDB$STATISTICS for each index whose name contains none of RDB$, FK_ or PK_ and whose
    // unique flag is null or zero. The map is keyed by the trimmed name, so two calls can be
    // matched key by key.
    QMap<QString, double> stats;
    Statement st(
        db.dm().DB, db.dm().CustRTr,
        QStringLiteral("select trim(RDB$INDEX_NAME), RDB$STATISTICS from RDB$INDICES where RDB$INDEX_NAME not containing 'RDB$' "
                       "and RDB$INDEX_NAME not containing 'FK_' and RDB$INDEX_NAME not containing 'PK_' "
                       "and coalesce(RDB$UNIQUE_FLAG, 0) = 0"));
    st.openCursor();
    while (st.fetch()) { stats.insert(st.value(0).toString(), st.value(1).toDouble()); }
    st.closeCursor();
    // Ends the read transaction, so a second call after the rebuild reads in a transaction of its
    // own instead of the one the first call used.
    db.dm().CustRTr->commitIfActive();
    return stats;
}

}   // namespace

// Forty workers are added after the indexes exist, so a fresh statistics pass has something to
// change; the per-index values from before and after the button are then compared.
TEST_F(Maintenance, RebuildsTheOrdinaryIndexesAndEndsWithTheSuccessMessage)
{
    // Rows added after the indexes were made: their statistics are stale.
    for (int i = 0; i < 40; ++i) { agency.worker(QStringLiteral("Сотрудник%1 Иван Иванович").arg(i)); }
    const QMap<QString, double> before = ordinaryStats(db);
    // An empty map would make the changed-count check below prove nothing.
    ASSERT_FALSE(before.isEmpty());
    openTab();
    ASSERT_TRUE(page()->Sprav_Index_Refr_Btn->isVisible());
    UiFlow::click(page()->Sprav_Index_Refr_Btn);
    EXPECT_TRUE(Boxes::shownText(QStringLiteral("Обновление и сбор статистики индексов прошел успешно.")))
        << Boxes::all().toStdString();
    // The progress bar is back at zero once the run ends.
    EXPECT_EQ(mf->Rep_Progress->value(), 0);
    const QMap<QString, double> after = ordinaryStats(db);
    // The rebuild keeps the same set of ordinary indexes: none is dropped or added.
    EXPECT_EQ(after.keys(), before.keys());
    int changed = 0;
    // Counts the indexes whose selectivity differs. With 40 new rows at least one must differ,
    // which shows the statistics were recomputed and not left as they were.
    for (auto it = before.begin(); it != before.end(); ++it) { changed += after.value(it.key()) != it.value() ? 1 : 0; }
    EXPECT_GT(changed, 0);
    // Every index is active again.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_INACTIVE = 1")).toInt(), 0);
}

// An index created under a quoted lower-case name stops the run. No success text may appear, and
// one box must name the index.
TEST_F(Maintenance, ARefusedStatementStopsItWithTheError)
{
    // A name the statements cannot reach unquoted: the server refuses it.
    db.exec(QStringLiteral("create index \"ix_lower\" on CATALOG (SORTNUM)"));
    openTab();
    UiFlow::click(page()->Sprav_Index_Refr_Btn);
    EXPECT_FALSE(Boxes::shownText(QStringLiteral("Обновление и сбор статистики индексов прошел успешно.")));
    EXPECT_EQ(Boxes::count(QStringLiteral("|")), 1) << Boxes::all().toStdString();
    EXPECT_TRUE(Boxes::all().contains(QStringLiteral("ix_lower"), Qt::CaseInsensitive)) << Boxes::all().toStdString();
    // Even after the refusal, no index is left inactive.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_INACTIVE = 1")).toInt(), 0);
}

// Ctrl+Shift+D reveals the debug tab, and Button4 toggles DebugMode. While the mode is on,
// statements go into the memo with time stamps and password values masked.
TEST_F(Maintenance, DebugModeLogsStatementsWithTimesAndMasksPasswords)
{
    openTab();
    DebugPage *debug = mf->TabSheet1;
    EXPECT_FALSE(mf->isTabShown(debug));
    QTest::keyClick(mf.get(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(mf->isTabShown(debug));
    EXPECT_EQ(mf->MainPageControl->currentWidget(), debug);
    // The memo holds only its heading before the mode is switched on.
    EXPECT_EQ(debug->Debug_Memo->toPlainText(), QStringLiteral("Окно фиксации запросов к БД:"));
    EXPECT_FALSE(db.dm().DebugMode);

    UiFlow::click(debug->Button4);
    EXPECT_TRUE(db.dm().DebugMode);
    EXPECT_TRUE(debug->Debug_Memo->toPlainText().endsWith(QStringLiteral("\nРежим отлаки включен.")));

    // A new user with a password, saved while the monitor is on.
    mf->MainPageControl->setCurrentWidget(page());
    UiFlow::click(page()->Sprav_Users_btn);
    Dataset *users = db.dm().Sprav_Users_Q;
    appendByArrow(page()->Sprav_Users_View);
    users->setValue(QStringLiteral("LOGIN"), QStringLiteral("olga"));
    // After the save, this value must show up in PASS as an argon2id hash, checked below.
    users->setValue(QString::fromLatin1(TdmCatalogs::NewPassField), QStringLiteral("Тайна-77"));
    page()->Sprav_gridExit();
    ASSERT_EQ(users->state(), Dataset::Browse);
    const QString hash = users->text(QStringLiteral("PASS"));
    ASSERT_TRUE(hash.startsWith(QLatin1String("$argon2id")));

    // Snapshot of the log right after the insert. It may hold the *** mask but not the typed
    // password, its hash or any argon2 marker.
    const QString log = debug->Debug_Memo->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("insert into USERS"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("***")));
    EXPECT_FALSE(log.contains(QStringLiteral("Тайна-77")));
    EXPECT_FALSE(log.contains(hash));
    EXPECT_FALSE(log.contains(QLatin1String("$argon2")));
    // Other statements show their values: the category's list, by its number.
    chooseCategory(QStringLiteral("Подразделения"));
    // Choosing the category logs its statement with the number 600 bound to both parameters.
    EXPECT_TRUE(debug->Debug_Memo->toPlainText().contains(QStringLiteral("параметры: 600, 600")));
    // A stamped line starts with some text, then a time of the form hh:mm:ss.mmm and a colon. The
    // snapshot taken after the insert must hold more than two of them.
    const QRegularExpression stamped(QStringLiteral("^.+ \\d\\d:\\d\\d:\\d\\d\\.\\d{3}: "), QRegularExpression::MultilineOption);
    EXPECT_GT(log.count(stamped), 2) << log.left(600).toStdString();

    // A screen's own note goes in as it is.
    db.dm().debugNote(QStringLiteral("#### and o.ID > 0"));
    EXPECT_TRUE(debug->Debug_Memo->toPlainText().endsWith(QStringLiteral("\n#### and o.ID > 0")));

    mf->MainPageControl->setCurrentWidget(debug);
    UiFlow::click(debug->Button4);
    EXPECT_FALSE(db.dm().DebugMode);
    EXPECT_TRUE(debug->Debug_Memo->toPlainText().endsWith(QStringLiteral("\nРежим отлаки выключен.")));
    // The line count is taken after the off message; the read and the note below must not add to
    // it.
    const int lines = debug->Debug_Memo->blockCount();
    db.dm().readValue(QStringLiteral("select count(*) from USERS"));
    db.dm().debugNote(QStringLiteral("#### off"));
    EXPECT_EQ(debug->Debug_Memo->blockCount(), lines) << "nothing is logged once it is off";
}
