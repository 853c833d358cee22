// The worker selection dialog: filter texts, the filtered list, the card
// summary of the highlighted worker, results and modes.
#include "dbtest.h"

#include "datagrid.h"
#include "dbeditors.h"
#include "scalesql.h"
#include "widgethelpers.h"
#include "workerfilterpanel.h"
#include "workerselect_form.h"
#include "workersummarycard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

// Fixture that fills the agency with two live specialties and one removed, a client, a metro
// station and six workers, one of them dismissed. Each is chosen so that every filter case keeps
// or drops known people, and the shared list dataset is reset at the end.
class WorkerSelect : public DbTest
{
protected:
    void SetUp() override
    {
        // Each agency call returns the new row's ID, which is kept in the fields below for filters
        // and expectations.
        loader = agency.spec("Грузчик");
        cashier = agency.spec("Кассир");
        agency.spec("Старая", {.removed = true});
        client = agency.client("ООО Альфа");
        metro = agency.metro("Арбатская");
        // Birth dates are built from the current year, so the age cases hold in any year.
        const int y = QDate::currentDate().year();
        // Ages by the year only: 20 and 55 are kept by a 20..55 filter, 19 and 56 are not.
        ivanov = agency.worker("Иванов Иван Иванович", {.gender = 1001,
                                                        .birth = QDate(y - 20, 12, 31),
                                                        .more = {{"HAVELKM", 1},
                                                                 {"DEPARTMENT_ID", 6001},
                                                                 {"METRO_ID", metro},
                                                                 {"ISFREECAND", 1},
                                                                 {"PHONE1", "111"},
                                                                 {"PHONEDOM", "444"}}});
        ivanova = agency.worker("Иванова Анна Сергеевна",
                                {.gender = 1002, .birth = QDate(y - 55, 1, 1), .more = {{"DEPARTMENT_ID", 6002}}});
        // Born 19 and 56 years ago by the year, so one is under and one over the 20..55 range;
        // neither is a dismissal candidate.
        petrov =
            agency.worker("Петров Пётр Петрович", {.gender = 1001, .birth = QDate(y - 19, 1, 1), .more = {{"ISFREECAND", 0}}});
        sidorov = agency.worker("Сидоров Сидор Сидорович",
                                {.gender = 1001, .birth = QDate(y - 56, 12, 31), .more = {{"ISFREECAND", 0}}});
        // Dismissed, so absent from every list: five active workers remain.
        agency.worker("Уволенный Ушёл Ушёлович", {.gender = 1001, .birth = QDate(y - 30, 5, 5), .dismissed = true});
        // Gender 1003 and a quote in the name, used for the third gender entry and for quoting in
        // the name filter.
        obrien = agency.worker("О'Брайен Дэн", {.gender = 1003, .more = {{"ISFREECAND", 0}}});
        // Only Иванов holds a specialty at the client, marked as proven; the client filter depends
        // on it.
        agency.workerSpec(ivanov, loader, client, "проверен");
        agency.workerSpec(ivanova, cashier);
        // Two comments, one five days old and one from today; the summary must end on today's.
        agency.comment(ivanov, QDate::currentDate().addDays(-5), "давний");
        agency.comment(ivanov, QDate::currentDate(), "свежий");
        // The list dataset belongs to dm() and keeps its select text across dialogs, so it is
        // closed and given the default text before each test.
        dm().WorkerSelectList_Q->close();
        dm().WorkerSelectList_Q->setSelectSql(dm().WorkerSelectDefSql);
    }

    TDM &dm() { return db.dm(); }
    // Picks the last item whose data equals the ID. With no match, the ASSERT returns only from
    // this helper, so the caller carries on with the combo unchanged.
    static void choose(QComboBox *cb, qint64 itemId)
    {
        int index = -1;
        for (int i = 0; i < cb->count(); ++i) {
            if (cb->itemData(i).toLongLong() == itemId) { index = i; }
        }
        ASSERT_GE(index, 0) << "no item " << itemId << " in " << cb->objectName().toStdString();
        cb->setCurrentIndex(index);
    }
    // fetchAll runs first so that rowCount covers every matching row, not only those fetched so
    // far; a set ignores order when comparing short names.
    std::set<QString> listed()
    {
        std::set<QString> names;
        Dataset *l = dm().WorkerSelectList_Q;
        l->fetchAll();
        for (int r = 0; r < l->rowCount(); ++r) { names.insert(l->value(r, "FIO_SHORT").toString()); }
        return names;
    }

    // IDs of the rows created in SetUp; each is 0 until then.
    qint64 loader = 0, cashier = 0, client = 0, metro = 0;
    qint64 ivanov = 0, ivanova = 0, petrov = 0, sidorov = 0, obrien = 0;
};

// What the filter controls hold for one case.
struct Criteria
{
    // Cases fill these positionally in declaration order: number, name, gender, spec, dep, metro,
    // client, lkm, age, ageFrom, ageTo.
    QString number, name;
    qint64 gender = 0, spec = 0, dep = 0, metro = 0, client = 0;
    bool lkm = false, age = false;
    // The defaults match the dialog's initial spin values, so cases that leave them set still give
    // the 20 and 55 bounds.
    int ageFrom = 20, ageTo = 55;
};

}   // namespace

// A fresh dialog selects nothing in any list and builds no filter text.
TEST_F(WorkerSelect, ChoiceListsStartEmpty)
{
    TWorkerSelect_Frm dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Окно выбора сотрудника"));
    // The counts follow SetUp: three gender entries, two specialties without the removed one, one
    // client and one metro station.
    EXPECT_EQ(dlg.Filter->Gend_CB->count(), 3) << "the whole gender category, its third entry included";
    EXPECT_EQ(dlg.Filter->Spec_CB->count(), 2) << "removed specialties are left out";
    EXPECT_EQ(dlg.Filter->Dep_CB->count(), 3);
    EXPECT_EQ(dlg.Filter->WorkedFor_CB->count(), 1);
    EXPECT_EQ(dlg.Filter->MetroFiltr_CB->count(), 1);
    for (QComboBox *cb :
         {dlg.Filter->Gend_CB, dlg.Filter->Spec_CB, dlg.Filter->Dep_CB, dlg.Filter->WorkedFor_CB, dlg.Filter->MetroFiltr_CB}) {
        EXPECT_EQ(cb->currentIndex(), -1) << cb->objectName().toStdString();
    }
    EXPECT_EQ(dlg.Filter->AgeFrom_spn->value(), 20);
    EXPECT_EQ(dlg.Filter->AgeEnd_spn->value(), 55);
    EXPECT_EQ(dlg.Filter->AgeEnd_spn->maximum(), 100);
    EXPECT_FALSE(dlg.Filter->UseAge_CB->isChecked());
    EXPECT_TRUE(dlg.GetSelectFiltrSQL().isEmpty());
    EXPECT_EQ(dlg.Filter->buttonColor(), QColor("#C0DCC0"));
    EXPECT_TRUE(dlg.SelectList_Btn->isHidden());
    EXPECT_EQ(dlg.Ok_Btn->text(), QStringLiteral("Выбрать одного"));
    EXPECT_EQ(dlg.Cancel_Btn->text(), QStringLiteral("Отмена"));
}

TEST_F(WorkerSelect, FilterTextsFollowOrderAndPrecedence)
{
    // The fragments are compared as exact text, double blanks and spacing included, so any change
    // in the generated SQL shows up here.
    const QString clientCond = QStringLiteral(" and ((select Res from check_worker_byclient(%1, ID)) = 1)").arg(client);
    const QString specCond = QStringLiteral(" and  ((SELECT Res FROM CHECK_WORKER_BYSPEC(ID,%1)) =1)").arg(loader);
    const QString ageCond =
        QStringLiteral(" and ((extract(year from current_date) - extract(year from w.birthdate)) between 20 and 55)");
    struct Case
    {
        const char *what;
        Criteria c;
        QString expected;
    };
    // Precedence: a number gives only the ID condition. Without one, a name gives only the
    // parameterised name condition. Without either, the lists are joined in the order client,
    // gender, specialty, department, metro, medical book, age.
    const Case cases[] = {
        {"number wins over everything", {"42", "Ив", 1001, loader, 6001, metro, client, true, true}, " and  ID = 42"},
        {"name wins over the lists",
         {"", "ив'ан", 1002, loader, 0, 0, client, true},
         " and  upper(fio_short) starting :FIO_FILTR"},
        {"every list in its order",
         {"", "", 1002, loader, 6003, metro, client, true, true},
         clientCond + " and GEND_ID = 1002" + specCond + " and DEPARTMENT_ID = 6003"
             + QStringLiteral(" and METRO_ID = %1").arg(metro) + " and HAVELKM = 1" + ageCond},
        {"third gender entry applies no condition", {"", "", 1003}, ""},
        {"first gender entry", {"", "", 1001}, " and GEND_ID = 1001"},
        {"specialty alone", {"", "", 0, loader}, specCond},
        {"age by the spin editors",
         {"", "", 0, 0, 0, 0, 0, false, true, 0, 100},
         " and ((extract(year from current_date) - extract(year from w.birthdate)) between 0 and 100)"},
    };
    // A new dialog per case, so no selection carries over from the previous case.
    for (const Case &k : cases) {
        TWorkerSelect_Frm dlg;
        dlg.Filter->UchNum_edt->setText(k.c.number);
        dlg.Filter->FIO_edt->setText(k.c.name);
        // Zero fields leave their combo unselected, so only the chosen lists reach the filter.
        if (k.c.gender) { choose(dlg.Filter->Gend_CB, k.c.gender); }
        if (k.c.spec) { choose(dlg.Filter->Spec_CB, k.c.spec); }
        if (k.c.dep) { choose(dlg.Filter->Dep_CB, k.c.dep); }
        if (k.c.metro) { choose(dlg.Filter->MetroFiltr_CB, k.c.metro); }
        if (k.c.client) { choose(dlg.Filter->WorkedFor_CB, k.c.client); }
        dlg.Filter->LKM_CB->setChecked(k.c.lkm);
        dlg.Filter->UseAge_CB->setChecked(k.c.age);
        dlg.Filter->AgeFrom_spn->setValue(k.c.ageFrom);
        dlg.Filter->AgeEnd_spn->setValue(k.c.ageTo);
        EXPECT_EQ(dlg.GetSelectFiltrSQL(), k.expected) << k.what;
        // The name goes in as an upper-cased bound value rather than being spliced into the text;
        // for example, ив'ан becomes ИВ'АН.
        if (!k.c.name.isEmpty()) { EXPECT_EQ(dlg.Filter->fioFilterValue(), k.c.name.toUpper()); }
    }
}

TEST_F(WorkerSelect, AppliedFiltersListTheMatchingWorkers)
{
    TWorkerSelect_Frm dlg;
    // Opened without a filter first, so the baseline is every worker not dismissed.
    dlg.openList();
    const std::set<QString> active{"Иванов И.И.", "Иванова А.С.", "Петров П.П.", "Сидоров С.С.", "О'Брайен Д."};
    EXPECT_EQ(listed(), active) << "dismissed workers are never listed";

    struct Case
    {
        const char *what;
        std::function<void()> set;
        std::set<QString> expected;
    };
    // Age keeps Иванов (20) and Иванова (55) and drops Петров (19), Сидоров (56) and О'Брайен, who
    // was created without a birth date. The last two cases pass a quote and a piece of SQL, which
    // stay plain text through the bound parameter.
    const Case cases[] = {
        {"age 20..55 by birth year", [&] { dlg.Filter->UseAge_CB->setChecked(true); }, {"Иванов И.И.", "Иванова А.С."}},
        {"specialty: without one a worker never passes", [&] { choose(dlg.Filter->Spec_CB, loader); }, {"Иванов И.И."}},
        {"client by a specialty proven there", [&] { choose(dlg.Filter->WorkedFor_CB, client); }, {"Иванов И.И."}},
        {"third gender entry lists everyone", [&] { choose(dlg.Filter->Gend_CB, 1003); }, active},
        {"gender and department",
         [&] {
             choose(dlg.Filter->Gend_CB, 1002);
             choose(dlg.Filter->Dep_CB, 6002);
         },
         {"Иванова А.С."}},
        {"medical book", [&] { dlg.Filter->LKM_CB->setChecked(true); }, {"Иванов И.И."}},
        {"number alone, other criteria ignored",
         [&] {
             // Petrov's number outranks the medical book box, which alone would keep only Иванов.
             dlg.Filter->UchNum_edt->setText(QString::number(petrov));
             dlg.Filter->LKM_CB->setChecked(true);
         },
         {"Петров П.П."}},
        {"name start, any case",
         [&] {
             dlg.Filter->FIO_edt->setText("иВАНОВ");
             choose(dlg.Filter->Spec_CB, loader);
         },
         {"Иванов И.И.", "Иванова А.С."}},
        {"a quote in the name is just text", [&] { dlg.Filter->FIO_edt->setText("о'б"); }, {"О'Брайен Д."}},
        {"typed SQL matches nobody", [&] { dlg.Filter->FIO_edt->setText("' or 1=1 or fio_short starting '"); }, {}},
    };
    dlg.OwnerForm = "Plan";   // so that removing the filters also clears specialty and gender
    for (const Case &k : cases) {
        dlg.UnsetFiltr_BtnClick();
        EXPECT_EQ(dlg.Filter->buttonColor(), QColor("#C0DCC0"));
        k.set();
        dlg.SetFiltr_BtnClick();
        EXPECT_EQ(listed(), k.expected) << k.what;
        // Each case starts unfiltered with the neutral colour; after applying, the button takes
        // the colour that marks an active filter.
        EXPECT_EQ(dlg.Filter->buttonColor(), QColor("#FBB9B7")) << k.what;
    }
    // Nobody matches: the placeholder and an empty card side.
    EXPECT_TRUE(dlg.WorkersGrid->isShowingEmptyText());
    // The last case matched nobody, so the grid shows this placeholder, the summary side stays
    // empty and the specialties dataset is closed.
    EXPECT_EQ(dlg.WorkersGrid->emptyText(), QStringLiteral("<Нет сотрудников удовлетворяющих критериям>"));
    EXPECT_TRUE(dlg.WorkerChanger->isEmpty());
    EXPECT_TRUE(dlg.Summary->Fio_lbl->text().isEmpty());
    EXPECT_FALSE(dm().WorkerSpecs_Q->isOpen());
}

// With a client chosen the list is read from the client's own workers, the
// client a bound parameter, the other conditions appended as they stand; a
// number or a name filter keeps the designed text.
TEST_F(WorkerSelect, ClientFilterReadsTheClientsOwnWorkers)
{
    TWorkerSelect_Frm dlg;
    dlg.openList();
    Dataset *l = dm().WorkerSelectList_Q;
    // The select text the list switches to for a client filter; a case counts as by client when
    // the applied text starts with it.
    const QString replacement = QString::fromUtf8(ScaleSql::WorkerSelectForClient);
    struct Case
    {
        const char *what;
        std::function<void()> set;
        bool byClient;
        std::set<QString> expected;
    };
    // Иванов, gender 1001, is the client's only worker, so adding gender 1002 empties the list,
    // while the specialty he holds keeps him.
    const Case cases[] = {
        {"client alone", [] {}, true, {"Иванов И.И."}},
        {"client and gender", [&] { choose(dlg.Filter->Gend_CB, 1002); }, true, {}},
        {"client and specialty", [&] { choose(dlg.Filter->Spec_CB, loader); }, true, {"Иванов И.И."}},
        {"a name wins over the client", [&] { dlg.Filter->FIO_edt->setText("петр"); }, false, {"Петров П.П."}},
    };
    dlg.OwnerForm = "Plan";
    for (const Case &k : cases) {
        dlg.UnsetFiltr_BtnClick();
        choose(dlg.Filter->WorkedFor_CB, client);
        k.set();
        dlg.SetFiltr_BtnClick();
        EXPECT_EQ(listed(), k.expected) << k.what;
        EXPECT_EQ(l->selectSql().startsWith(replacement), k.byClient) << k.what;
        // The per-worker client check function never appears: either the client's own list or a
        // name filter is used.
        EXPECT_FALSE(l->selectSql().contains("check_worker_byclient", Qt::CaseInsensitive)) << k.what;
        // The client goes in as the WORKED_FOR_CLIENT parameter, not as text.
        if (k.byClient) { EXPECT_EQ(l->param("WORKED_FOR_CLIENT").toLongLong(), client) << k.what; }
    }
    dlg.UnsetFiltr_BtnClick();
    // Removing the filters restores the default select text.
    EXPECT_EQ(l->selectSql(), dm().WorkerSelectDefSql);
}

TEST_F(WorkerSelect, NumberFieldTakesDigitsAndEnterApplies)
{
    // Debug mode makes applying a filter log its text, which is checked below.
    dm().DebugMode = true;
    TWorkerSelect_Frm dlg;
    dlg.openList();
    // The field refuses letters and the minus sign: for an ID of 1004, typing 1a-004 leaves 1004.
    QTest::keyClicks(dlg.Filter->UchNum_edt, QStringLiteral("1a-") + QString::number(sidorov).mid(1));
    EXPECT_EQ(dlg.Filter->UchNum_edt->text(), QStringLiteral("1") + QString::number(sidorov).mid(1));
    // The full ID is set anyway, since the typed text equals the ID only when the ID begins with
    // 1.
    dlg.Filter->UchNum_edt->setText(QString::number(sidorov));
    QTest::keyClick(dlg.Filter->UchNum_edt, Qt::Key_Return);
    EXPECT_EQ(listed(), std::set<QString>{"Сидоров С.С."});
    ASSERT_EQ(Msg::log().size(), 1) << "debug mode shows the filter";
    // The log entry ends with the filter text after the | separator; note the double blank after
    // "and".
    EXPECT_TRUE(Msg::log().first().endsWith(QStringLiteral("| and  ID = %1").arg(sidorov)));

    dlg.Filter->UchNum_edt->clear();
    dlg.Filter->FIO_edt->setText(QStringLiteral("петр"));
    QTest::keyClick(dlg.Filter->FIO_edt, Qt::Key_Enter);
    EXPECT_EQ(listed(), std::set<QString>{"Петров П.П."});
    // Return and Enter both apply the filter, and the dialog keeps result 0.
    EXPECT_EQ(dlg.result(), 0) << "Enter applies the filter and closes nothing";

    // A character the connection cannot carry is refused, naming it; the list stays.
    dlg.Filter->FIO_edt->setText(QStringLiteral("\U0001F600"));
    // The failure surfaces as a DbError from the apply call, and the previous list is kept.
    EXPECT_THROW(dlg.SetFiltr_BtnClick(), DbError);
    EXPECT_EQ(listed(), std::set<QString>{"Петров П.П."});
}

TEST_F(WorkerSelect, RemovingFiltersKeepsOrdersPresetsAndClearsThemInPlanMode)
{
    // Runs once with no owner form and once in Plan mode; every control is set and a filter
    // applied before it is removed.
    for (const QString mode : {QString(), QStringLiteral("Plan")}) {
        TWorkerSelect_Frm dlg;
        dlg.OwnerForm = mode;
        choose(dlg.Filter->Gend_CB, 1001);
        choose(dlg.Filter->Spec_CB, loader);
        choose(dlg.Filter->MetroFiltr_CB, metro);
        choose(dlg.Filter->Dep_CB, 6001);
        dlg.Filter->UseAge_CB->setChecked(true);
        dlg.Filter->LKM_CB->setChecked(true);
        dlg.Filter->FIO_edt->setText("x");
        dlg.Filter->UchNum_edt->setText("1");
        dlg.openList();
        dlg.SetFiltr_BtnClick();
        dlg.UnsetFiltr_BtnClick();
        // Whatever was set, removal lists all five workers not dismissed, using the default select
        // text.
        EXPECT_EQ(listed().size(), 5u) << "every worker not dismissed";
        EXPECT_EQ(dm().WorkerSelectList_Q->selectSql(), dm().WorkerSelectDefSql);
        EXPECT_EQ(dlg.Filter->MetroFiltr_CB->currentIndex(), -1);
        EXPECT_EQ(dlg.Filter->Dep_CB->currentIndex(), -1);
        EXPECT_FALSE(dlg.Filter->UseAge_CB->isChecked());
        EXPECT_FALSE(dlg.Filter->LKM_CB->isChecked());
        EXPECT_TRUE(dlg.Filter->FIO_edt->text().isEmpty());
        EXPECT_TRUE(dlg.Filter->UchNum_edt->text().isEmpty());
        // Specialty and gender are cleared only in Plan mode; otherwise the preset choices stay.
        const bool plan = mode == "Plan";
        EXPECT_EQ(dlg.Filter->Spec_CB->currentIndex() == -1, plan) << mode.toStdString();
        EXPECT_EQ(dlg.Filter->Gend_CB->currentIndex() == -1, plan) << mode.toStdString();
    }
}

// The applied filter outlives its dialog: the next dialog lists only the cashier's worker, while
// its own controls start clear.
TEST_F(WorkerSelect, NextDialogStartsOnThePreviousFilter)
{
    {
        TWorkerSelect_Frm dlg;
        choose(dlg.Filter->Spec_CB, cashier);
        dlg.openList();
        dlg.SetFiltr_BtnClick();
    }
    TWorkerSelect_Frm next;
    next.openList();
    EXPECT_EQ(listed(), std::set<QString>{"Иванова А.С."});
    EXPECT_EQ(next.Filter->Spec_CB->currentIndex(), -1) << "the controls start clear";
}

TEST_F(WorkerSelect, HighlightedWorkerFillsTheCardSummary)
{
    dm().DebugMode = false;
    // Adds a second specialty, without a client, for Иванов, so the summary shows two specialty
    // rows.
    agency.workerSpec(ivanov, cashier);
    TWorkerSelect_Frm dlg;
    // Opened on Иванов, who becomes the highlighted worker and the row of WorkerSelected_Q.
    dlg.openList(ivanov);
    ASSERT_EQ(dlg.WorkerChanger->id(), ivanov);
    Dataset *sel = dm().WorkerSelected_Q;
    ASSERT_TRUE(sel->isOpen());
    EXPECT_EQ(sel->intValue("ID"), ivanov);
    // The number is zero-padded to five digits; for example, 42 shows as 00042.
    EXPECT_EQ(dlg.Summary->UchNum_Lbl->text(), QString::number(ivanov).rightJustified(5, '0'));
    EXPECT_EQ(dlg.Summary->Fio_lbl->text(), QStringLiteral("Иванов Иван Иванович"));
    // Born 31 December twenty years ago, so the age counts as 20 by the year even before the
    // birthday.
    EXPECT_EQ(dlg.Summary->Age_lbl->text(), QStringLiteral("20"));
    EXPECT_TRUE(dlg.Summary->BirthDate_lbl->text().endsWith(QStringLiteral(" г.")));
    EXPECT_EQ(dlg.Summary->Gend_lbl->text(), QStringLiteral("Мужской"));
    EXPECT_EQ(dlg.Summary->Dep_lbl->text(), QStringLiteral("Основное"));
    EXPECT_EQ(dlg.Summary->Metro_lbl->text(), QStringLiteral("Арбатская"));
    // PHONE1 is 111 and PHONEDOM is 444, with the two other phones empty. Joining 111, empty,
    // empty and 444 with single blanks gives three blanks in a row.
    EXPECT_EQ(sel->text("PHONES"), QStringLiteral("111   444")) << "four phones joined by single blanks";
    EXPECT_TRUE(dlg.Summary->HaveLKM_CB->isChecked());
    EXPECT_FALSE(dlg.Summary->FreeCand_CB->isHidden());
    // No hours yet; the value is shown with two decimals and a comma separator.
    EXPECT_EQ(dlg.Summary->LastMonthHours_lbl->text(), QStringLiteral("0,00"));
    EXPECT_EQ(dlg.Summary->CurHours_lbl->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(dlg.Summary->Foto_Img->hasImage()) << "the stock picture of a man";

    Dataset *specs = dm().WorkerSpecs_Q;
    ASSERT_EQ(specs->rowCount(), 2);
    DatasetTableModel *sm = dlg.Summary->SpecsGrid->model();
    // Rows are found by SPEC_ID rather than by position.
    const int row = specs->findRow("SPEC_ID", cashier);
    EXPECT_EQ(sm->displayString(row, sm->columnOfField("SPEC_S")), QStringLiteral("Кассир"));
    EXPECT_TRUE(sm->displayString(row, sm->columnOfField("CLIENT_NAME")).isEmpty()) << "a specialty without a client";
    EXPECT_EQ(sm->displayString(specs->findRow("SPEC_ID", loader), sm->columnOfField("CLIENT_NAME")), QStringLiteral("Альфа"));
    // The specialties grid is read-only.
    EXPECT_FALSE(sm->flags(sm->index(0, 0)) & Qt::ItemIsEditable);
    Dataset *comms = dm().WorkerComms_Q;
    ASSERT_EQ(comms->rowCount(), 2);
    // The comments dataset ends positioned on its last row, which is today's comment.
    EXPECT_EQ(comms->currentRow(), 1);
    EXPECT_EQ(comms->text("COMMENT"), QStringLiteral("свежий"));

    // A worker who is no dismissal candidate, without specialties, of the third gender.
    dm().WorkerSelectList_Q->locate("ID", obrien);
    // Locating in the list moves the selected-worker dataset with it.
    EXPECT_EQ(sel->intValue("ID"), obrien);
    EXPECT_TRUE(dlg.Summary->FreeCand_CB->isHidden());
    // FreeCand is hidden because ISFREECAND is 0, and gender 1003 gets no stock picture.
    EXPECT_FALSE(dlg.Summary->Foto_Img->hasImage()) << "no stock picture for other genders";
    EXPECT_TRUE(specs->isEmpty());
    EXPECT_TRUE(dlg.Summary->SpecsGrid->isShowingEmptyText());
}

TEST_F(WorkerSelect, ResultsOfTheButtons)
{
    // Each case opens a fresh dialog on Петров, shows it and acts. The result codes are 1 for one
    // worker, 8 for the list and 2 for cancelling.
    struct Case
    {
        const char *what;
        std::function<void(TWorkerSelect_Frm &)> act;
        int result;
    };
    const Case cases[] = {
        {"choose one", [](TWorkerSelect_Frm &d) { d.Ok_Btn->click(); }, 1},
        {"double click on the list", [](TWorkerSelect_Frm &d) { emit d.WorkersGrid->doubleClicked(); }, 1},
        {"choose the list", [](TWorkerSelect_Frm &d) { d.SelectList_Btn->click(); }, 8},
        {"cancel", [](TWorkerSelect_Frm &d) { d.Cancel_Btn->click(); }, 2},
        {"close box", [](TWorkerSelect_Frm &d) { d.close(); }, 2},
    };
    for (const Case &k : cases) {
        TWorkerSelect_Frm dlg;
        dlg.openList(petrov);
        dlg.show();
        k.act(dlg);
        EXPECT_EQ(dlg.result(), k.result) << k.what;
        EXPECT_FALSE(dlg.isVisible()) << k.what;
        // Only a single choice also checks that Петров is the chosen worker.
        if (k.result == 1) {
            EXPECT_EQ(dlg.WorkerChanger->id(), petrov);
            EXPECT_EQ(dm().WorkerSelected_Q->intValue("ID"), petrov);
        }
    }

    // "Выбрать одного" on an empty list does nothing; the dialog stays open.
    TWorkerSelect_Frm dlg;
    // The number 999999 is expected to match nobody, leaving the list empty before Ok is tried.
    dlg.openList();
    dlg.Filter->UchNum_edt->setText("999999");
    dlg.SetFiltr_BtnClick();
    dlg.show();
    dlg.Ok_Btn->click();
    emit dlg.WorkersGrid->doubleClicked();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
    // Removing the filter puts the list dataset back on its default select text.
    dlg.UnsetFiltr_BtnClick();
}

// Plan mode shows the list button, follows the highlighted worker through planWorkerReload and
// opens the specialties. Exit mode fills only the selected-worker dataset.
TEST_F(WorkerSelect, PlanAndExitModes)
{
    QList<qint64> reloaded;
    qsizetype reloads = 0;
    {
        TWorkerSelect_Frm dlg;
        dlg.OwnerForm = "Plan";
        dlg.planWorkerReload = [&](qint64 w) { reloaded << w; };
        dlg.openList(ivanova);
        EXPECT_FALSE(dlg.SelectList_Btn->isHidden());
        // Opening on Иванова must have reloaded the planning panel at least once.
        ASSERT_FALSE(reloaded.isEmpty());
        EXPECT_EQ(reloaded.last(), ivanova) << "the panel follows the highlighted worker";
        EXPECT_TRUE(dm().WorkerSpecs_Q->isOpen());
        // Kept to prove that the Exit dialog adds no reloads through the same callback.
        reloads = reloaded.size();
    }
    TWorkerSelect_Frm dlg;
    dlg.OwnerForm = "Exit";
    dlg.planWorkerReload = [&](qint64 w) { reloaded << w; };
    dlg.openList(ivanov);
    EXPECT_EQ(dm().WorkerSelected_Q->intValue("ID"), ivanov);
    EXPECT_FALSE(dm().WorkerSpecs_Q->isOpen());
    EXPECT_FALSE(dm().WorkerComms_Q->isOpen());
    EXPECT_FALSE(dlg.Summary->Foto_Img->hasImage());
    EXPECT_EQ(reloaded.size(), reloads) << "the planning panel is not reloaded while walking the list";
    // Stepping through the list moves WorkerSelected_Q to each highlighted row.
    dm().WorkerSelectList_Q->first();
    dm().WorkerSelectList_Q->next();
    EXPECT_EQ(dm().WorkerSelected_Q->intValue("ID"), dm().WorkerSelectList_Q->intValue("ID"));
}
