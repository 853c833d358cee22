/*
 * Drives the client dialog TClient_Frm against a test database: adding, saving and cancelling
 * clients, removal by role, contacts tied to a new client's id, closing with a pending edit, the
 * map picture, and the rates and departments dialogs. The dialog and the tests share the datasets
 * of db.dm(), so a test can locate or edit rows directly and the dialog follows. Results are
 * checked by reading the tables with db.scalar and the messages through Boxes and Msg. An answer
 * or a file must be queued before the call that asks for it.
 */
#include "client_card.h"
#include "client_contacts.h"
#include "client_form.h"
#include "clientdeps_form.h"
#include "cltaxes_form.h"
#include "datagrid.h"
#include "dbeditors.h"
#include "dbtest.h"
#include "shots.h"
#include "testfiles.h"
#include "uiflow.h"
#include "widgethelpers.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using ClientForm = DbTest;

// A map with two streets and the office marked.
QByteArray jpegMap()
{
    // Paints a 480 by 320 picture with two grey lines crossing at the centre, a red dot and a
    // label, and returns it JPEG-encoded. The map test stores these bytes and compares the
    // exported copy with them.
    QImage img = TestFiles::plain(480, 320, QColor(0xEE, 0xF2, 0xE6));
    QPainter p(&img);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 14));
    p.drawLine(0, 160, 480, 160);
    p.drawLine(240, 0, 240, 320);
    p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 4));
    p.setBrush(QColor(0xE0, 0x40, 0x40));
    p.drawEllipse(QPoint(300, 110), 16, 16);
    p.setPen(Qt::black);
    p.drawText(QRect(320, 90, 150, 40), QStringLiteral("Офис"));
    p.end();
    return TestFiles::jpeg(img);
}

}   // namespace

TEST_F(ClientForm, SavingANewClientStaysOnItAndCancellingReturnsToThePreviousOne)
{
    agency.client("ООО Альфа");
    const qint64 vega = agency.client("ООО Вега");
    TClient_Frm dlg;
    dlg.show();
    Dataset *cl = db.dm().ClientsList_Q;
    ASSERT_TRUE(cl->locate("ID", vega));
    EXPECT_EQ(dlg.ClientDel_Btn->text(), QStringLiteral("Удалить клиента"));
    QApplication::processEvents();
    // The name field's place in dialog coordinates, compared after the add to check that the card
    // does not move when editing starts.
    const QPoint cardPlace = dlg.Card->ClientName_edt->mapTo(&dlg, QPoint());

    dlg.ClientAdd_BtnClick();
    QApplication::processEvents();
    EXPECT_EQ(dlg.Card->ClientName_edt->mapTo(&dlg, QPoint()), cardPlace) << "the card stays in place in editing";
    EXPECT_EQ(cl->state(), Dataset::Insert);
    EXPECT_EQ(dlg.ClientEdit_Btn->text(), QStringLiteral("Сохранить"));
    EXPECT_EQ(dlg.ClientDel_Btn->text(), QStringLiteral("Отменить"));
    EXPECT_TRUE(dlg.ClientEditMode_lbl->isVisibleTo(&dlg));
    UiFlow::type(dlg.Card->ClientName_edt, QStringLiteral("ООО Бета"));
    UiFlow::type(dlg.Card->ShortName_edt, QStringLiteral("Бета"));
    dlg.ClientEdit_BtnClick();
    EXPECT_EQ(cl->state(), Dataset::Browse);
    EXPECT_EQ(cl->rowCount(), 3);
    // Sorted by name, Альфа, Бета and Вега sit at rows 0, 1 and 2, so the saved client must be at
    // row 1.
    EXPECT_EQ(cl->currentRow(), 1) << "re-read in sorted order, on the saved client";
    EXPECT_EQ(cl->text("SHORTNAME"), QStringLiteral("Бета"));
    EXPECT_EQ(dlg.ClientEdit_Btn->text(), QStringLiteral("Редактировать"));
    EXPECT_EQ(dlg.ClientEdit_Btn->property("tag").toInt(), 0);
    EXPECT_EQ(dlg.ClientDel_Btn->text(), QStringLiteral("Удалить")) << "the caption after a save";
    EXPECT_EQ(dlg.ClientDel_Btn->property("tag").toInt(), 0);
    EXPECT_FALSE(dlg.ClientEditMode_lbl->isVisibleTo(&dlg));
    EXPECT_EQ(db.scalar("select count(*) from CLIETNS where SHORTNAME = 'Бета'").toInt(), 1) << "committed";

    // Starting another client while one is edited is refused.
    cl->locate("ID", vega);
    dlg.ClientAdd_BtnClick();
    UiFlow::type(dlg.Card->ShortName_edt, QStringLiteral("Гамма"));
    // A second add while Гамма is being typed shows the finish-editing message instead of starting
    // another row.
    dlg.ClientAdd_BtnClick();
    EXPECT_TRUE(Boxes::shownText(QStringLiteral("Закончите редактирование текущего клиента")));
    dlg.ClientDel_BtnClick();   // "Отменить"
    EXPECT_EQ(cl->state(), Dataset::Browse);
    EXPECT_EQ(dlg.ClientDel_Btn->text(), QStringLiteral("Удалить"));
    // Cancelling leaves the list on Вега, which was located before the add, and still with three
    // rows.
    EXPECT_EQ(cl->intValue("ID"), vega);
    EXPECT_EQ(cl->rowCount(), 3);
}

// Only role 1 is asked to confirm, and only its Yes removes. Removal hides the client from the
// list and sets ISOLD to 1, while the row stays in the table. Roles 2 and 3 get the no-rights box
// and no question.
TEST_F(ClientForm, OnlyTheDirectorRemovesAClient)
{
    const QString question =
        QStringLiteral("Вы действительно хотите удалить данного клиента?\n(Данный клиент не будет отобржаться для выбора\n"
                       " и его данные станут недоступной к просмотру)");
    struct Case
    {
        int role;
        int answer;
        bool removed;
    };
    const Case cases[] = {{2, Msg::Yes, false}, {3, Msg::Yes, false}, {1, Msg::No, false}, {1, Msg::Yes, true}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("role %1, answer %2").arg(c.role).arg(c.answer).toStdString());
        // Each pass adds its own client and signs in as a new user with the role for that pass.
        const qint64 id = agency.client(QStringLiteral("Клиент %1").arg(n), {.shortName = QStringLiteral("К%1").arg(n)});
        db.signInAs(QStringLiteral("user%1").arg(n++), c.role);
        Msg::clearLog();
        TClient_Frm dlg;
        Dataset *cl = db.dm().ClientsList_Q;
        // The list is closed, its transaction committed, and the list reopened so that the client
        // just added is in it.
        cl->close();
        db.dm().ClientTr->commitIfActive();
        cl->open();
        ASSERT_TRUE(cl->locate("ID", id));
        // An answer is queued only where a question will be asked.
        if (c.role == 1) { Msg::queueAnswer(c.answer); }   // only the director is asked
        dlg.ClientDel_BtnClick();
        EXPECT_EQ(Boxes::shownText(QStringLiteral("У Вас нет прав удалять клиентов!")), c.role != 1);
        EXPECT_EQ(Msg::log().contains(QStringLiteral("Подтвердите удаление|") + question), c.role == 1);
        EXPECT_EQ(cl->findRow("ID", id) < 0, c.removed);
        EXPECT_EQ(db.scalar(QStringLiteral("select ISOLD from CLIETNS where ID = %1").arg(id)).toInt(), c.removed ? 1 : 0);
        Msg::clearLog();
    }
}

// While the new client lacks its required name, adding a contact shows one save error, keeps the
// card in Insert and the contact grid read-only, and moves focus to the name. Once the name is
// filled, the same action stores the client and starts a contact under its new id.
TEST_F(ClientForm, AContactTypedForABrandNewClientCarriesItsId)
{
    agency.client("ООО Альфа");
    TClient_Frm dlg;
    dlg.show();
    Dataset *cl = db.dm().ClientsList_Q;
    Dataset *cc = db.dm().ClientContact_Q;

    // Without the required name the client cannot be stored: no contact either.
    dlg.ClientAdd_BtnClick();
    UiFlow::type(dlg.Card->ShortName_edt, QStringLiteral("Новый"));
    dlg.Contacts->append();
    EXPECT_EQ(Boxes::count(QStringLiteral("Ошибка сохранения|Не заполнены обязательные параметры записи!")), 1);
    EXPECT_EQ(cl->state(), Dataset::Insert) << "the card keeps its input";
    EXPECT_NE(cc->state(), Dataset::Insert);
    EXPECT_FALSE(dlg.Contacts->cxGrid2->model()->isEditable());
    EXPECT_EQ(dlg.focusWidget(), dlg.Card->ClientName_edt);

    UiFlow::type(dlg.Card->ClientName_edt, QStringLiteral("ООО Новый"));
    dlg.Contacts->append();
    EXPECT_EQ(cl->state(), Dataset::Browse);
    const qint64 newId = cl->intValue("ID");
    EXPECT_EQ(db.scalar(QStringLiteral("select SHORTNAME from CLIETNS where ID = %1").arg(newId)).toString(),
              QStringLiteral("Новый"));
    ASSERT_EQ(cc->state(), Dataset::Insert);
    EXPECT_TRUE(dlg.Contacts->cxGrid2->model()->isEditable());
    cc->setValue("FIO", QStringLiteral("Иванов Иван"));
    dlg.Contacts->post();
    // commitPendingWrites writes the contact's insert, and the stored CLIENT_ID is then read back.
    db.dm().commitPendingWrites();
    EXPECT_EQ(db.scalar("select CLIENT_ID from CLIENT_CONTACTS where FIO = 'Иванов Иван'").toLongLong(), newId);
}

// Giving focus to the contacts grid is enough to store a new client whose fields are filled.
TEST_F(ClientForm, EnteringTheContactsGridStoresANewClientFirst)
{
    TClient_Frm dlg;
    ASSERT_TRUE(UiFlow::activate(&dlg));
    dlg.ClientAdd_BtnClick();
    UiFlow::type(dlg.Card->ClientName_edt, QStringLiteral("ООО Новый"));
    UiFlow::type(dlg.Card->ShortName_edt, QStringLiteral("Новый"));
    dlg.Contacts->cxGrid2->view()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(db.dm().ClientsList_Q->state(), Dataset::Browse);
    EXPECT_EQ(db.scalar("select count(*) from CLIETNS where SHORTNAME = 'Новый'").toInt(), 1);
    EXPECT_TRUE(dlg.Contacts->cxGrid2->model()->isEditable());
}

// A contact begun for Альфа is posted under Альфа's id when the list moves to Бета, before Бета's
// contacts are loaded.
TEST_F(ClientForm, AContactLeftByMovingToAnotherClientIsSavedWithTheFirst)
{
    const qint64 a = agency.client("ООО Альфа");
    const qint64 b = agency.client("ООО Бета");
    agency.contact(b, "Сидоров");
    TClient_Frm dlg;
    dlg.show();
    Dataset *cl = db.dm().ClientsList_Q;
    Dataset *cc = db.dm().ClientContact_Q;
    ASSERT_TRUE(cl->locate("ID", a));
    EXPECT_TRUE(dlg.Contacts->cxGrid2->isShowingEmptyText());
    dlg.Contacts->append();
    cc->setValue("FIO", QStringLiteral("Петров"));

    ASSERT_TRUE(cl->locate("ID", b));
    EXPECT_EQ(cc->state(), Dataset::Browse) << "posted before the contacts were reloaded";
    ASSERT_EQ(cc->rowCount(), 1);
    EXPECT_EQ(cc->text("FIO"), QStringLiteral("Сидоров"));
    db.dm().commitPendingWrites();
    EXPECT_EQ(db.scalar("select CLIENT_ID from CLIENT_CONTACTS where FIO = 'Петров'").toLongLong(), a);

    // Deleting a contact asks and commits at once.
    cl->open();
    ASSERT_TRUE(cl->locate("ID", a));
    ASSERT_EQ(cc->rowCount(), 1);
    Msg::queueAnswer(Msg::Yes);
    dlg.Contacts->remove();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from CLIENT_CONTACTS where CLIENT_ID = %1").arg(a)).toInt(), 0);

    // A name still in its cell when the dialog closes is saved.
    ASSERT_TRUE(cl->locate("ID", b));
    // The name is left in an open cell editor. Ok must commit it, close the dialog and leave the
    // contacts in Browse.
    auto *fio = UiFlow::openEditor<QLineEdit>(dlg.Contacts->cxGrid2, QStringLiteral("FIO"));
    ASSERT_NE(fio, nullptr);
    fio->setText(QStringLiteral("Сидоров Семён"));
    dlg.Ok_BtnClick();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(cc->state(), Dataset::Browse);
    db.dm().commitPendingWrites();
    EXPECT_EQ(db.scalar(QStringLiteral("select FIO from CLIENT_CONTACTS where CLIENT_ID = %1").arg(b)).toString(),
              QStringLiteral("Сидоров Семён"));
}

// Each pass appends its number to the short name. The first pass saves Альфа1. The second types 2
// but answers No, so Альфа1 stays. The third types 3 onto Альфа1 and answers Yes, which gives
// Альфа13.
TEST_F(ClientForm, ClosingWithAPendingEditSavesOrAsks)
{
    const qint64 a = agency.client("ООО Альфа");
    struct Case
    {
        bool choose;
        int answer;
        const char *expected;
    };
    const Case cases[] = {
        {true, 0, "Альфа1"},            // "Выбрать" saves the card
        {false, Msg::No, "Альфа1"},     // the close box asks; No drops the edit
        {false, Msg::Yes, "Альфа13"},   // Yes saves it
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        TClient_Frm dlg;
        dlg.show();
        Dataset *cl = db.dm().ClientsList_Q;
        cl->locate("ID", a);
        dlg.ClientEdit_BtnClick();
        // Moves the cursor to the end of the field so the typed digit is appended.
        dlg.Card->ShortName_edt->end(false);
        UiFlow::type(dlg.Card->ShortName_edt, QString::number(++n));
        if (c.answer) { Msg::queueAnswer(c.answer); }
        c.choose ? dlg.Ok_BtnClick() : dlg.RzBitBtn7Click();
        EXPECT_FALSE(dlg.isVisible());
        // Ok accepts the dialog and the close button rejects it, whatever happened to the edit.
        EXPECT_EQ(dlg.result(), c.choose ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(cl->state(), Dataset::Browse);
        EXPECT_EQ(db.scalar(QStringLiteral("select SHORTNAME from CLIETNS where ID = %1").arg(a)).toString(),
                  QString::fromUtf8(c.expected));
    }

    // A save the server refuses keeps the dialog open with the input.
    TClient_Frm dlg;
    dlg.show();
    dlg.ClientAdd_BtnClick();
    UiFlow::type(dlg.Card->ShortName_edt, QStringLiteral("Без имени"));
    // The new client has no full name, so the save fails. The dialog stays open in Insert with the
    // typed short name.
    dlg.Ok_BtnClick();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(db.dm().ClientsList_Q->state(), Dataset::Insert);
    EXPECT_EQ(db.dm().ClientsList_Q->text("SHORTNAME"), QStringLiteral("Без имени"));
    // Once the insert is cancelled, the close button shuts the dialog.
    dlg.ClientDel_BtnClick();
    dlg.RzBitBtn7Click();
    EXPECT_FALSE(dlg.isVisible());
}

// The dialog is created and destroyed in its own scope. Afterwards the shared client list is
// edited, posted and cancelled directly. The posted SITE must reach the table, and the row must
// still be on the same client.
TEST_F(ClientForm, TheClientListIsEditedSafelyAfterTheDialogIsFreed)
{
    const qint64 a = agency.client("ООО Альфа");
    {
        TClient_Frm dlg;
        dlg.show();
    }
    Dataset *cl = db.dm().ClientsList_Q;
    ASSERT_TRUE(cl->locate("ID", a));
    cl->edit();
    cl->setValue("SITE", QStringLiteral("alfa.example"));
    cl->post();
    EXPECT_EQ(cl->intValue("ID"), a);
    cl->edit();
    cl->cancel();
    EXPECT_EQ(db.scalar(QStringLiteral("select SITE from CLIETNS where ID = %1").arg(a)).toString(),
              QStringLiteral("alfa.example"));
}

TEST_F(ClientForm, TheMapShowsAJpegAndSaysNoMapOtherwise)
{
    agency.client("ООО «Северный склад»");
    ASSERT_TRUE(QDir(db.dir()).mkpath(QStringLiteral("Temps")));
    TClient_Frm dlg;
    dlg.show();
    EXPECT_TRUE(dlg.Map->NoMap_lbl->isVisibleTo(&dlg));
    dlg.ClientMap_ImgDblClick();
    EXPECT_TRUE(Msg::log().isEmpty()) << "no map: double click does nothing";

    // Not a JPEG picture: refused with a message naming the file, nothing stored.
    const QString plan = TestFiles::write(QDir(db.dir()).filePath(QStringLiteral("plan.jpg")), QByteArray("this is no picture"));
    Msg::queueFile(plan);
    dlg.WorkerFotoAdd_btnClick();
    EXPECT_TRUE(Msg::log().contains(
        QStringLiteral("Ошибка чтения файла|Файл \"%1\" не является картинкой в формате JPEG. Выберите другой файл.").arg(plan)))
        << qPrintable(Msg::log().join(QLatin1Char('\n')));
    EXPECT_FALSE(dlg.Map->ClientMap_Img->hasImage());
    EXPECT_TRUE(dlg.Map->NoMap_lbl->isVisibleTo(&dlg));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from CLIETNS where MAP_IMG is not null")).toInt(), 0);
    EXPECT_EQ(db.dm().ClientsList_Q->state(), Dataset::Browse);

    const QByteArray jpeg = jpegMap();
    Msg::queueFile(TestFiles::write(QDir(db.dir()).filePath(QStringLiteral("map.jpg")), jpeg));
    dlg.WorkerFotoAdd_btnClick();
    EXPECT_TRUE(dlg.Map->ClientMap_Img->hasImage());
    EXPECT_FALSE(dlg.Map->NoMap_lbl->isVisibleTo(&dlg));
    EXPECT_EQ(db.dm().ClientsList_Q->state(), Dataset::Browse);

    // Re-reading the client shows the stored map again.
    db.dm().ClientsList_Q->close();
    db.dm().ClientsList_Q->open();
    EXPECT_TRUE(dlg.Map->ClientMap_Img->hasImage());
    dlg.ClientMap_ImgDblClick();
    // A double click writes the map to this temporary path and logs an open of it. The file must
    // hold the same bytes as the stored JPEG.
    const QString copy = db.dm().tempFilePath(TDM::ClientMapFile);
    EXPECT_TRUE(Msg::log().contains(QStringLiteral("open|") + copy));
    EXPECT_EQ(TestFiles::read(copy), jpeg);

    // For the eye: the dialog with a map and two contacts.
    Dataset *cc = db.dm().ClientContact_Q;
    dlg.Contacts->append();
    cc->setValue("FIO", QStringLiteral("Кузнецова Анна Петровна"));
    cc->setValue("POST", QStringLiteral("Менеджер по персоналу"));
    cc->setValue("PHONES", QStringLiteral("+7 812 555-10-20"));
    cc->setValue("EMAIL", QStringLiteral("anna@sklad.example"));
    dlg.Contacts->append();
    cc->setValue("FIO", QStringLiteral("Орлов Пётр"));
    cc->setValue("POST", QStringLiteral("Начальник смены"));
    dlg.Contacts->post();
    EXPECT_TRUE(Shots::take(&dlg, QStringLiteral("shot_client")));
}

// With no clients, the grid shows its empty text and the map shows no-map. Both the rates and the
// departments buttons refuse with a message.
TEST_F(ClientForm, RatesAndDepartmentsNeedAClient)
{
    TClient_Frm dlg;
    dlg.show();
    EXPECT_TRUE(dlg.cxGrid1->isShowingEmptyText());
    EXPECT_EQ(dlg.cxGrid1->emptyText(), QStringLiteral("<Нет клиентов>"));
    EXPECT_TRUE(dlg.Map->NoMap_lbl->isVisibleTo(&dlg));
    dlg.Stavki_btnClick();
    EXPECT_TRUE(Msg::log().contains(QStringLiteral("Информация|Не выбран клиент для редактирования ставок.")));
    dlg.RzBitBtn4Click();
    EXPECT_TRUE(Boxes::shownText(QStringLiteral("Не выбран клиент.")));
}

// Rates and departments for a client still in Insert save the client first. If that save fails for
// a missing name, the rates dialog does not open.
TEST_F(ClientForm, RatesAndDepartmentsOfANewClientSaveTheClientFirst)
{
    const qint64 spec = agency.spec("Повар", {.workerRate = 150});
    TClient_Frm dlg;
    dlg.show();
    Dataset *cl = db.dm().ClientsList_Q;

    // Without the required name the client is not stored and nothing opens.
    dlg.ClientAdd_BtnClick();
    UiFlow::type(dlg.Card->ShortName_edt, QStringLiteral("Новый"));
    bool opened = false;
    // MaybeShown lets this handler go unused, since the dialog is not expected to open here.
    UiFlow::whenShown<TClTaxes_Frm>(
        [&](TClTaxes_Frm &rates) {
            opened = true;
            rates.reject();
        },
        UiFlow::Expect::MaybeShown);
    dlg.Stavki_btnClick();
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(cl->state(), Dataset::Insert);
    EXPECT_EQ(Boxes::count(QStringLiteral("Ошибка сохранения|Не заполнены обязательные параметры записи!")), 1);

    UiFlow::type(dlg.Card->ClientName_edt, QStringLiteral("ООО Новый"));
    // The id is read while the row is still in Insert; the rate saved afterwards must carry this
    // same id.
    const qint64 id = cl->intValue("ID");
    UiFlow::whenShown<TClTaxes_Frm>([&](TClTaxes_Frm &rates) {
        opened = true;
        // Starts a rate row, sets its specialty and accepts, so the rate is stored under the new
        // client.
        rates.saveOrStartRow();
        db.dm().ClientTaxes_Q->setValue("SPEC_ID", spec);
        rates.accept();
    });
    dlg.Stavki_btnClick();
    EXPECT_TRUE(opened);
    EXPECT_EQ(cl->state(), Dataset::Browse);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from CLIETNS where ID = %1").arg(id)).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("select CLIENT_ID from CLIENT_TAXES where SPEC_ID = %1").arg(spec)).toLongLong(), id);

    // Departments the same way.
    dlg.ClientAdd_BtnClick();
    UiFlow::type(dlg.Card->ClientName_edt, QStringLiteral("ООО Второй"));
    UiFlow::type(dlg.Card->ShortName_edt, QStringLiteral("Второй"));
    const qint64 second = cl->intValue("ID");
    UiFlow::whenShown<TClientDeps_frm>([&](TClientDeps_frm &deps) {
        // The departments dialog shows the full name of the client just saved.
        EXPECT_EQ(deps.Client_lbl->text(), QStringLiteral("ООО Второй"));
        deps.saveOrStartRow();
        db.dm().ClientDeps_Q->setValue("NAME", QStringLiteral("Склад"));
        deps.accept();
    });
    dlg.RzBitBtn4Click();
    EXPECT_EQ(db.scalar(QStringLiteral("select CLIENT_ID from CLIENT_DEPS where NAME = 'Склад'")).toLongLong(), second);
}
