#include "printforms.h"

#include "dataset.h"
#include "fbclient.h"
#include "reporttext.h"
#include "spreadsheet.h"
#include "tdm.h"

#include <QDir>

namespace PrintForms {

namespace {

using namespace Office;

// Opens a report workbook: a new application, a workbook from the template,
// sheet 1 named after the title. A sheet name holds 31 characters: a longer
// title gives its place to the short one, so that the order number stays whole.
Worksheet &openWorkbook(Excel &xl, TDM &dm, const QString &title, const QString &shortTitle, const char *templateName)
{
    xl.Application().setEnableEvents(false);
    Workbook &wb = xl.Workbooks().Add(templatePath(dm.PRGDIR, QString::fromUtf8(templateName)));
    const QString name = title.size() > 31 ? shortTitle : title;
    wb.Worksheets(1).setName(name);
    xl.setDisplayAlerts(false);
    return wb.Worksheets(name);
}

// Reads the dataset afresh for the order and gives its number of rows.
int openForOrder(Dataset *ds, qint64 ordNum)
{
    ds->setParam(QStringLiteral("Ord_ID"), ordNum);
    ds->openFresh();
    ds->last();
    ds->first();
    return ds->rowCount();
}

QString finish(TDM &dm, Excel &xl, const QString &title)
{
    const QString path = xl.setVisible(true, title);
    emit dm.statusMessage(QStringLiteral("Сохранен файл: ") + QDir::toNativeSeparators(path));
    return path;
}

}   // namespace

QString Print_Passp_Form(TDM &dm, qint64 Ord_Num)
{
    const QString title = QStringLiteral("Паспортные данные. Заказ № ") + QString::number(Ord_Num);
    Excel xl(dm.PRGDIR);
    Worksheet &ws =
        openWorkbook(xl, dm, title, QStringLiteral("Паспорта. Заказ № ") + QString::number(Ord_Num), PassportTemplate);
    Dataset *q = dm.F_Passp_Q;
    const int n = openForOrder(q, Ord_Num);
    static const char *const columns[] = {"UCHNUM",        "FIO",         "PASSPORT_SER", "PASSPORT_NUM",
                                          "PASSP_ORG_COD", "PASSP_ORGAN", "PASSPDATE",    "BIRTHDATE",
                                          "BIRTH_PLACE",   "PROPISKA",    "REG_ADRES",    "PHONE1"};
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < 12; ++c) { ws.Cells(r + 2, c + 1).setValue(FieldText(q->value(r, QString::fromLatin1(columns[c])))); }
    }
    // Every line of the used area thin: the written rows and what the template fills.
    ws.UsedRange().Rows().Borders().setWeight(xlThin);
    return finish(dm, xl, title);
}

QString Print_PlanBlank_Form(TDM &dm, qint64 Ord_Num, const QString &Client, const QDateTime &OrdDate)
{
    const QString title = QStringLiteral("Бланк планирования. Заказ № ") + QString::number(Ord_Num);
    Excel xl(dm.PRGDIR);
    Worksheet &ws = openWorkbook(xl, dm, title, QStringLiteral("Бланк. Заказ № ") + QString::number(Ord_Num), PlanBlankTemplate);
    ws.Cells(5, 3).setValue(Client);
    ws.Cells(6, 3).setValue(QString::number(Ord_Num));
    ws.Cells(7, 3).setValue(ShortDate(OrdDate.date()));
    Dataset *q = dm.F_PlanBlank_Q;
    const int n = openForOrder(q, Ord_Num);
    int row = 10;
    for (int k = 1; k <= n; ++k, ++row) {
        ws.Cells(row, 1).setValue(k);
        ws.Cells(row, 2).setValue(FieldText(q->value(k - 1, QStringLiteral("UCHNUM"))));
        ws.Cells(row, 3).setValue(FieldText(q->value(k - 1, QStringLiteral("WORKERNAME"))));
        ws.Cells(row, 5).setValue(FieldText(q->value(k - 1, QStringLiteral("START_TIME"))));
    }
    // From row 10 to the last job row (rows 9 and 10 when there is none), medium lines.
    ws.Range(ws.Cells(10, 1), ws.Cells(row - 1, 8)).Borders().setWeight(xlMedium);
    return finish(dm, xl, title);
}

QString Print_PlanBlank_Form(TDM &dm, qint64 Ord_Num)
{
    const QList<QVariant> order =
        dm.readRow(QStringLiteral("select c.SHORTNAME, o.ORD_DATETIME from ORDERS o inner join CLIETNS c on (c.ID = o.CLIENT_ID) "
                                  "where o.ID = %1")
                       .arg(Ord_Num));
    return Print_PlanBlank_Form(dm, Ord_Num, order.value(0).toString(), order.value(1).toDateTime());
}

}   // namespace PrintForms
