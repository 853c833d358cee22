// The reports tab in the main window: the client list and the period, and the
// four reports written to files that an independent reader reads back.
#include "mainform.h"
#include "reportsfixture.h"
#include "reportspage.h"
#include "shots.h"
#include "uiflow.h"
#include "workerspage.h"
#include "xlsxread.h"

#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

class ReportsTab : public ReportsTest
{
protected:
    void openTab(int role = 1)
    {
        db.signInAs(QStringLiteral("boss"), role);
        mf = std::make_unique<TMF>();
        mf->FormCreate();
        ASSERT_TRUE(UiFlow::activate(mf.get()));
        mf->MainPageControl->setCurrentWidget(mf->ReportsTab);
    }
    ReportsPage *page() const { return mf->ReportsTab; }
    void setJune()
    {
        page()->Rep_StartDate_dp->setDate(june.from.date());
        page()->Rep_EndDate_Dp->setDate(june.to.date());
    }
    // Each client is written as its list text plus "+" when checked or "-" when not, in list
    // order.
    QStringList items() const
    {
        QStringList s;
        for (int i = 0; i < page()->Rep_ClientsList_cl->count(); ++i) {
            const QListWidgetItem *it = page()->Rep_ClientsList_cl->item(i);
            s << it->text() + (it->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-"));
        }
        return s;
    }
    // The file the report just wrote, read back.
    XlsxRead produced()
    {
        // Each report test expects exactly one opened file. If there is none, an empty XlsxRead is
        // returned after the expectation fails.
        EXPECT_EQ(opened.size(), 1);
        if (opened.isEmpty()) { return {}; }
        // The page's lastFile must match the opened path, and the status bar must show the file's
        // name.
        EXPECT_EQ(opened.last(), page()->lastFile());
        EXPECT_TRUE(mf->StatusPan->text().contains(QFileInfo(opened.last()).fileName()));
        // With pictures asked for, the workbook goes beside them, to be looked at.
        if (!Shots::folder().isEmpty()) {
            const QString copy = Shots::folder() + QStringLiteral("/report_") + QFileInfo(opened.last()).fileName();
            // QFile::copy does not overwrite, so the old copy is removed first.
            QFile::remove(copy);
            QFile::copy(opened.last(), copy);
        }
        const XlsxRead x = XlsxRead::of(opened.last());
        EXPECT_TRUE(x.error.isEmpty()) << x.error.toStdString();
        return x;
    }

    // Owns the main form, which is destroyed with the fixture.
    std::unique_ptr<TMF> mf;
};

TEST_F(ReportsTab, FirstShowingListsTheClientsCheckedForTheCurrentMonth)
{
    // The removed client must not be listed.
    agency.client(QStringLiteral("ООО Вега"));
    agency.client(QStringLiteral("ООО Альфа"));
    agency.client(QStringLiteral("ООО Старый"), {.removed = true});
    openTab();
    EXPECT_EQ(mf->MainPageControl->tabText(mf->MainPageControl->indexOf(page())), QStringLiteral("    Отчеты   "));
    // The items appear without "ООО " and sorted: Альфа comes before Вега although it was added
    // later.
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Альфа+"), QStringLiteral("Вега+")}));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(page()->Rep_StartDate_dp->date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(page()->Rep_EndDate_Dp->date(), QDate(today.year(), today.month(), today.daysInMonth()));
    // The period ends at the last millisecond of the end date, so jobs on that day are included.
    EXPECT_EQ(page()->period().to.time(), QTime(23, 59, 59, 999));
    EXPECT_TRUE(Shots::take(mf.get(), QStringLiteral("shot_reports_tab")));

    // Unchecked items and another period stay when the tab is shown again.
    UiFlow::click(page()->Rep_UnCheckAll_btn);
    setJune();
    mf->MainPageControl->setCurrentWidget(mf->WorkersTab);
    mf->MainPageControl->setCurrentWidget(page());
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Альфа-"), QStringLiteral("Вега-")}));
    EXPECT_EQ(page()->Rep_StartDate_dp->date(), june.from.date());

    // The refresh reads the list again, every client checked.
    agency.client(QStringLiteral("ООО Бета"));
    UiFlow::click(page()->Per_Refr_Btn);
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Альфа+"), QStringLiteral("Бета+"), QStringLiteral("Вега+")}));
    UiFlow::click(page()->Rep_UnCheckAll_btn);
    UiFlow::click(page()->Rep_CheckAll_btn);
    EXPECT_EQ(items().filter(QStringLiteral("+")).size(), 3);
}

TEST_F(ReportsTab, TheManagerHasNoReportsTab)
{
    openTab(3);
    EXPECT_FALSE(mf->isTabShown(page()));
}

TEST_F(ReportsTab, WithNothingCheckedThePayrollsSayNothingAndTheSummariesSaySo)
{
    agency.client(QStringLiteral("ООО Вега"));
    openTab();
    // With nothing checked, the two payroll buttons show no box at all. The two summary buttons
    // each show NoData once, which makes the count of 2.
    UiFlow::click(page()->Rep_UnCheckAll_btn);
    UiFlow::click(page()->Rep_ZP_btn);
    UiFlow::click(page()->Rep_NetZP_btn);
    EXPECT_TRUE(Boxes::all().isEmpty()) << Boxes::all().toStdString();
    UiFlow::click(page()->Rep_Details_Btn);
    UiFlow::click(page()->RzBitBtn2);
    EXPECT_EQ(Boxes::count(QString::fromUtf8(ReportsPage::NoData)), 2);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ReportsTab, PayrollIsWrittenAndItsJobsMarkedOnYes)
{
    const qint64 c = agency.client(QStringLiteral("ООО Ромашка"));
    const qint64 o = order(c, day);
    const qint64 p = point(o);
    const qint64 w = worker(QStringLiteral("Иванов Иван Иванович"));
    const qint64 owes = worker(QStringLiteral("Петров Петр Петрович"));
    // Иванов totals 1000 + 500 − 200 = 1300, and Петров totals −150.
    const QList<qint64> jobs{job(p, w, 1000), job(p, w, 500), job(p, w, -200)};
    const qint64 owed = job(p, owes, -150);
    close(o);
    openTab();
    setJune();
    // The queued Yes answers the confirmation. The review, which names Петров, is shown before the
    // confirmation.
    Msg::queueAnswer(Msg::Yes);
    UiFlow::click(page()->Rep_ZP_btn);

    EXPECT_TRUE(Boxes::shown(QStringLiteral("Подтвердите изменения|Внести отметки о выплатах по данному отчету?")));
    // The review before the question names the worker who owes.
    EXPECT_TRUE(Boxes::shown(QStringLiteral("Петров Петр Петрович")));
    for (qint64 j : jobs) { EXPECT_EQ(payed(j).toInt(), 1); }
    EXPECT_EQ(payed(owed).toInt(), 0);
    // The progress bar is back at 0 once the report is finished.
    EXPECT_EQ(mf->Rep_Progress->value(), 0);

    const XlsxRead x = produced();
    EXPECT_EQ(x.sheets.value(0), QStringLiteral("Зарплата сотрудников"));
    EXPECT_EQ(x.text(QStringLiteral("A2")), QStringLiteral("Зарплата сотрудников за период с 01.06.2026 по 30.06.2026"));
    EXPECT_EQ(x.text(QStringLiteral("B5")), QStringLiteral("Иванов Иван Иванович"));
    EXPECT_EQ(x.text(QStringLiteral("C5")), QStringLiteral("4510 123456"));
    EXPECT_TRUE(x.isNumber(QStringLiteral("J5")));
    // J5 must hold a number, not text.
    EXPECT_EQ(x.text(QStringLiteral("J5")), QStringLiteral("1300"));
    EXPECT_EQ(x.text(QStringLiteral("J6")), QStringLiteral("-150"));
    EXPECT_TRUE(x.color(QStringLiteral("J6")).endsWith(QStringLiteral("FF0000"))) << x.color(QStringLiteral("J6")).toStdString();
    EXPECT_EQ(x.border(QStringLiteral("A4")), QStringLiteral("thin,thin,thin,thin"));
    EXPECT_EQ(x.border(QStringLiteral("J6")), QStringLiteral("thin,thin,thin,thin"));
    // Row 7, the first row after the last worker, has no frame; the note is merged in row 9.
    EXPECT_TRUE(x.border(QStringLiteral("A7")).isEmpty());
    EXPECT_TRUE(x.merged.contains(QStringLiteral("A9:J9"))) << x.merged.join(' ').toStdString();
    EXPECT_TRUE(x.text(QStringLiteral("A9")).startsWith(QStringLiteral("* В данный отчет попадают работы")));
}

TEST_F(ReportsTab, UnpaidPayrollAsksNothingAndChangesNothing)
{
    const qint64 c = agency.client(QStringLiteral("ООО Ромашка"));
    const qint64 o = order(c, day);
    // This worker has no bank details, so only the unpaid report lists him.
    const qint64 j = job(point(o), worker(QStringLiteral("Гусев Лев"), false), 400);
    close(o);
    openTab();
    setJune();
    UiFlow::click(page()->Rep_NetZP_btn);
    EXPECT_FALSE(Boxes::shown(QStringLiteral("Подтвердите изменения")));
    EXPECT_EQ(payed(j).toInt(), 0);
    const XlsxRead x = produced();
    EXPECT_EQ(x.sheets.value(0), QStringLiteral("Невыплаченная зарплата"));
    EXPECT_EQ(x.text(QStringLiteral("B5")), QStringLiteral("Гусев Лев"));
    EXPECT_EQ(x.text(QStringLiteral("J5")), QStringLiteral("400"));

    // The payroll has no such worker: its own message, no file.
    opened.clear();
    // The payroll then has nobody to list, so it shows its own message about bank details and
    // writes no file.
    UiFlow::click(page()->Rep_ZP_btn);
    EXPECT_TRUE(Boxes::shown(QStringLiteral("банковские ректвизиты работников")));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ReportsTab, DetailSheetHasItsMergedDateColumnAndFramedBlocks)
{
    const qint64 c = agency.client(QStringLiteral("ООО Ромашка"));
    const qint64 o = order(c, day);
    // The two billing lines sum to 1600 + 118 = 1718, shown in I7. The date in A5 is merged over
    // both lines and the sum row, A5:A7.
    agency.billing(o, {.persons = 2, .hours = 8, .price = 100, .sum = 1600});
    agency.billing(o, {.persons = 1, .hours = 1, .price = 118, .sum = 118});
    close(o);
    openTab();
    setJune();
    UiFlow::click(page()->Rep_Details_Btn);
    const XlsxRead x = produced();
    EXPECT_EQ(x.sheets.value(0), QStringLiteral("Детализация по клиентам"));
    EXPECT_TRUE(x.merged.contains(QStringLiteral("A2:I2")));
    EXPECT_TRUE(x.merged.contains(QStringLiteral("A5:A7"))) << x.merged.join(' ').toStdString();
    EXPECT_EQ(x.text(QStringLiteral("A5")), QStringLiteral("10.06.2026"));
    EXPECT_EQ(x.text(QStringLiteral("B7")), QStringLiteral("Сумма"));
    EXPECT_TRUE(x.bold(QStringLiteral("B7")));
    EXPECT_EQ(x.text(QStringLiteral("I7")), QStringLiteral("1718"));
    EXPECT_EQ(x.text(QStringLiteral("C9")), QStringLiteral("Кол-во человек"));
    // Headings framed: medium outer edges, thin inside.
    EXPECT_EQ(x.border(QStringLiteral("A4")), QStringLiteral("medium,medium,medium,thin"));
    EXPECT_EQ(x.border(QStringLiteral("I4")), QStringLiteral("thin,medium,medium,medium"));
    // Inside the order's block thin lines; its sum row framed on its own.
    EXPECT_EQ(x.border(QStringLiteral("E6")), QStringLiteral("thin,thin,medium,thin"));
    EXPECT_EQ(x.border(QStringLiteral("E7")), QStringLiteral("thin,medium,medium,thin"));
    // The grand total row is merged over A13:B13.
    EXPECT_EQ(x.text(QStringLiteral("A13")), QStringLiteral("Итого по всем"));
    EXPECT_TRUE(x.merged.contains(QStringLiteral("A13:B13")));
}

TEST_F(ReportsTab, PaymentSummarySheetBillsManHoursLineByLine)
{
    const qint64 c = agency.client(QStringLiteral("ООО Ромашка"));
    const qint64 o = order(c, day);
    // Man-hours are 2 × 8 + 3 × 10 = 46, shown in D6 and G6. The sum is 3200 + 6000 = 9200, shown
    // as a number in H6.
    agency.billing(o, {.persons = 2, .hours = 8, .price = 200, .sum = 3200});
    agency.billing(o, {.persons = 3, .hours = 10, .price = 200, .sum = 6000});
    close(o);
    openTab();
    setJune();
    UiFlow::click(page()->RzBitBtn2);
    const XlsxRead x = produced();
    EXPECT_EQ(x.sheets.value(0), QStringLiteral("Сводная_оплаты"));
    EXPECT_EQ(x.text(QStringLiteral("A6")), QStringLiteral("ООО Ромашка"));
    EXPECT_EQ(x.text(QStringLiteral("D6")), QStringLiteral("46"));
    EXPECT_EQ(x.text(QStringLiteral("G6")), QStringLiteral("46"));
    EXPECT_TRUE(x.isNumber(QStringLiteral("H6")));
    EXPECT_EQ(x.text(QStringLiteral("H6")), QStringLiteral("9200"));
    // The grand total row comes right after the client rows and is bold.
    EXPECT_EQ(x.text(QStringLiteral("A8")), QStringLiteral("Итого по всем"));
    EXPECT_TRUE(x.bold(QStringLiteral("A8")));
    EXPECT_EQ(x.border(QStringLiteral("H7")), QStringLiteral("thin,thin,thin,thin"));
    EXPECT_EQ(x.border(QStringLiteral("H8")), QStringLiteral("thin,thin,thin,thin"));
}
