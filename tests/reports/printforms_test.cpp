// The order's print forms, read back by openpyxl.
#include "boxes.h"
#include "dbtest.h"
#include "mainform.h"
#include "officefolder.h"
#include "planningpage.h"
#include "printforms.h"
#include "uiflow.h"

#include <QAction>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>

namespace {

class PrintFormsTest : public DbTest
{
protected:
    void SetUp() override { folder = std::make_unique<OfficeFolder>(DM->PRGDIR); }
    std::unique_ptr<OfficeFolder> folder;

    QString text(const QJsonObject &book, const QString &cell) const
    {
        return cellOf(book, cell).value(QLatin1String("v")).toString();
    }
    QJsonObject border(const QJsonObject &book, const QString &cell) const
    {
        return cellOf(book, cell).value(QLatin1String("border")).toObject();
    }
};

}   // namespace

// Three jobs of two workers (one of them twice): the planning blank numbers
// three rows from row 10 in the order of the short names and frames A10:H12
// with medium lines; the passport sheet lists each worker once, by full name.
TEST_F(PrintFormsTest, PlanningBlankAndPassportsOfAnOrder)
{
    const qint64 c = agency.client(QStringLiteral("ООО «Вега»"));
    const qint64 s = agency.spec(QStringLiteral("Грузчик"));
    const qint64 o = agency.order(c, QDate(2026, 11, 20));
    const qint64 p1 = agency.point(o, s, QTime(9, 0), QTime(18, 0));
    const qint64 p2 = agency.point(o, s, QTime(20, 0), QTime(23, 0));
    const qint64 other = agency.order(c, QDate(2026, 11, 21));
    const qint64 p3 = agency.point(other, s, QTime(9, 0), QTime(18, 0));
    const qint64 petrov = agency.worker(QStringLiteral("Петров Петр Петрович"), {.more = {{"PASSPORT_SER", "4501"},
                                                                                          {"PASSPORT_NUM", "123456"},
                                                                                          {"PASSP_ORGAN", "ОВД Тверского района"},
                                                                                          {"PASSPDATE", QDate(2010, 5, 4)},
                                                                                          {"PHONE1", "+7 900 000-00-01"},
                                                                                          {"PROPISKA", "Москва, Тверская 1"}}});
    const qint64 antonov = agency.worker(QStringLiteral("Антонов Антон"), {.birth = QDate(1990, 1, 2)});
    const qint64 stranger = agency.worker(QStringLiteral("Яковлев Яков"));
    agency.job(p1, petrov, {.start = QTime(9, 0)});
    agency.job(p2, petrov, {.start = QTime(20, 0)});
    agency.job(p1, antonov, {.start = QTime(9, 30)});
    agency.job(p3, stranger, {.start = QTime(9, 0)});

    QSignalSpy status(DM, &TDM::statusMessage);
    const QString blank = PrintForms::Print_PlanBlank_Form(*DM, o);
    ASSERT_EQ(folder->opened, QStringList{blank});
    ASSERT_EQ(status.size(), 1);
    EXPECT_TRUE(status.first().first().toString().endsWith(blank));

    const QJsonObject book = readBack(blank);
    const QString title = QStringLiteral("Бланк планирования. Заказ № %1").arg(o);
    EXPECT_EQ(book.value(QLatin1String("sheets")).toArray().first().toString(), title);
    EXPECT_EQ(text(book, QStringLiteral("C5")), QStringLiteral("Вега"));
    EXPECT_EQ(text(book, QStringLiteral("C6")), QString::number(o));
    EXPECT_EQ(cellOf(book, QStringLiteral("C6")).value(QLatin1String("type")).toString(), QStringLiteral("s"));
    EXPECT_EQ(text(book, QStringLiteral("C7")), QStringLiteral("20.11.2026"));
    struct Row
    {
        int row;
        const char *number, *name, *start;
    };
    for (const Row &r : {Row{10, "1", "Антонов А.", "9:30:00"}, Row{11, "2", "Петров П.П.", "9:00:00"},
                         Row{12, "3", "Петров П.П.", "20:00:00"}}) {
        EXPECT_EQ(text(book, QStringLiteral("A%1").arg(r.row)), QString::fromLatin1(r.number));
        EXPECT_EQ(cellOf(book, QStringLiteral("A%1").arg(r.row)).value(QLatin1String("type")).toString(), QStringLiteral("n"));
        EXPECT_EQ(text(book, QStringLiteral("C%1").arg(r.row)), QString::fromUtf8(r.name));
        EXPECT_EQ(text(book, QStringLiteral("E%1").arg(r.row)), QString::fromLatin1(r.start));
        EXPECT_FALSE(text(book, QStringLiteral("B%1").arg(r.row)).isEmpty()) << "the registration number";
        EXPECT_EQ(text(book, QStringLiteral("D%1").arg(r.row)), QString());
        for (const char *col : {"A", "D", "H"}) {
            for (const char *side : {"l", "r", "t", "b"}) {
                EXPECT_EQ(
                    border(book, QStringLiteral("%1%2").arg(QLatin1String(col)).arg(r.row)).value(QLatin1String(side)).toString(),
                    QStringLiteral("medium"))
                    << col << r.row << side;
            }
        }
    }
    EXPECT_EQ(text(book, QStringLiteral("A13")), QString());
    EXPECT_TRUE(border(book, QStringLiteral("A13")).value(QLatin1String("b")).isUndefined());
    EXPECT_EQ(text(book, QStringLiteral("C9")), QStringLiteral("Сотрудник")) << "the template's captions stay";

    const QString passports = PrintForms::Print_Passp_Form(*DM, o);
    const QJsonObject pbook = readBack(passports);
    EXPECT_EQ(pbook.value(QLatin1String("sheets")).toArray().first().toString(),
              QStringLiteral("Паспортные данные. Заказ № %1").arg(o));
    EXPECT_EQ(text(pbook, QStringLiteral("B2")), QStringLiteral("Антонов Антон"));
    EXPECT_EQ(text(pbook, QStringLiteral("H2")), QStringLiteral("02.01.1990"));
    EXPECT_EQ(text(pbook, QStringLiteral("B3")), QStringLiteral("Петров Петр Петрович"));
    const char *petrovRow[][2] = {{"C3", "4501"},
                                  {"D3", "123456"},
                                  {"F3", "ОВД Тверского района"},
                                  {"G3", "04.05.2010"},
                                  {"J3", "Москва, Тверская 1"},
                                  {"L3", "+7 900 000-00-01"}};
    for (const auto &cv : petrovRow) { EXPECT_EQ(text(pbook, QString::fromLatin1(cv[0])), QString::fromUtf8(cv[1])) << cv[0]; }
    EXPECT_EQ(text(pbook, QStringLiteral("B4")), QString()) << "a worker booked twice is listed once";
    for (const char *cell : {"A1", "L1", "A3", "L3"}) {
        EXPECT_EQ(border(pbook, QString::fromLatin1(cell)).value(QLatin1String("b")).toString(), QStringLiteral("thin")) << cell;
    }
}

// An order without jobs: both forms are made all the same; the planning
// blank frames rows 9 and 10. An order number too long for the sheet name
// with the full title stays whole under a shorter one.
TEST_F(PrintFormsTest, AnOrderWithoutJobs)
{
    const qint64 c = agency.client(QStringLiteral("ООО «Лира»"));
    const qint64 o = agency.order(c, QDate(2026, 12, 1), {.more = {{"ID", 12345678}}});
    ASSERT_EQ(o, 12345678);
    const QJsonObject book =
        readBack(PrintForms::Print_PlanBlank_Form(*DM, o, QStringLiteral("Лира"), QDateTime(QDate(2026, 12, 1), QTime(8, 0))));
    EXPECT_EQ(text(book, QStringLiteral("C7")), QStringLiteral("01.12.2026"));
    EXPECT_EQ(book.value(QLatin1String("sheets")).toArray().first().toString(), QStringLiteral("Бланк. Заказ № 12345678"));
    EXPECT_TRUE(folder->opened.last().contains(QStringLiteral("Бланк планирования. Заказ № 12345678 ")));
    EXPECT_EQ(border(book, QStringLiteral("A9")).value(QLatin1String("t")).toString(), QStringLiteral("medium"));
    EXPECT_EQ(border(book, QStringLiteral("H10")).value(QLatin1String("b")).toString(), QStringLiteral("medium"));
    EXPECT_EQ(text(book, QStringLiteral("A10")), QString());
    const QJsonObject pbook = readBack(PrintForms::Print_Passp_Form(*DM, o));
    EXPECT_EQ(text(pbook, QStringLiteral("B1")), QStringLiteral("Фамилия, имя, отчество"));
    EXPECT_EQ(text(pbook, QStringLiteral("B2")), QString());
    EXPECT_EQ(pbook.value(QLatin1String("sheets")).toArray().first().toString(), QStringLiteral("Паспорта. Заказ № 12345678"));
    EXPECT_EQ(folder->temps().size(), 2);
}

// In the running program the planning tab's right-click menu writes the forms
// of the order of the point under the cursor.
TEST_F(PrintFormsTest, ThePlanningMenuWritesTheFormsOfThePointsOrder)
{
    db.signInAs(QStringLiteral("director"), Roles::Director);
    const qint64 c = agency.client(QStringLiteral("ООО «Вега»"));
    const qint64 s = agency.spec(QStringLiteral("Грузчик"));
    const qint64 o = agency.order(c, QDate::currentDate().addDays(2));
    const qint64 p = agency.point(o, s, QTime(9, 0), QTime(18, 0));
    agency.job(p, agency.worker(QStringLiteral("Петров Петр Петрович")), {.start = QTime(9, 0)});
    TMF mf;
    mf.FormCreate();
    ASSERT_TRUE(UiFlow::activate(&mf));
    mf.MainPageControl->setCurrentWidget(mf.PlanTab);
    ASSERT_EQ(DM->Plan_CurrentPointId(), p);

    const QList<QAction *> items = mf.PlanTab->PrintForms_Menu->actions();
    ASSERT_EQ(items.size(), 2);
    items.at(1)->trigger();   // "Бланк планирования"
    ASSERT_EQ(folder->opened.size(), 1) << Boxes::all().toStdString();
    EXPECT_TRUE(QFileInfo(folder->opened.at(0)).fileName().startsWith(QStringLiteral("Бланк планирования. Заказ № %1 ").arg(o)));
    const QJsonObject blank = readBack(folder->opened.at(0));
    EXPECT_EQ(text(blank, QStringLiteral("C10")), QStringLiteral("Петров П.П."));
    items.at(0)->trigger();   // "Паспортные данные"
    ASSERT_EQ(folder->opened.size(), 2) << Boxes::all().toStdString();
    EXPECT_TRUE(QFileInfo(folder->opened.at(1)).fileName().startsWith(QStringLiteral("Паспортные данные. Заказ № %1 ").arg(o)));
}
