#pragma once

// The orders tab's jobs and billing grids on one order of a small agency:
// a client with a rate of 300 an hour for loaders, an order of 20.05.2024
// with its own copy of the rates and a point 09:00–14:00, two workers.

#include "dbtest.h"
#include "money.h"
#include "tdm.h"
#include "uiflow.h"

#include <QDate>
#include <QTime>

class OrderGridsTest : public DbTest
{
protected:
    void SetUp() override
    {
        Msg::setTestMode(true);
        db.signInAs(QStringLiteral("director"), Roles::Director);
        client = agency.client(QStringLiteral("ООО Ромашка"));
        spec = agency.spec(QStringLiteral("Грузчик"));
        agency.rate(client, spec, 300);
        order = agency.order(client, Date);
        dm().Men_SetTaxesToOrder(client, order);
        point = agency.point(order, spec, QTime(9, 0), QTime(14, 0), {.gender = 1001});
        petrov =
            agency.worker(QStringLiteral("Петров Пётр Петрович"),
                          {.gender = 1001, .more = {{"DEPARTMENT_ID", 6001}, {"PHONE1", QStringLiteral("+7 900 111-22-33")}}});
        sidorov = agency.worker(QStringLiteral("Сидорова Анна Сергеевна"), {.gender = 1002});
        dm().RefreshCatalogs();
    }

    TDM &dm() { return db.dm(); }
    Dataset *jobs() { return dm().Men_Jobs_Q; }
    Dataset *lines() { return dm().Men_OrdReports_Q; }
    int count(const QString &sqlFrom) { return db.scalar(QStringLiteral("select count(*) from ") + sqlFrom).toInt(); }

    // The orders tab on the order: its client's orders, the order current, its details open.
    void showOrder(qint64 orderId)
    {
        dm().Men_OpenClientOrders(client);
        ASSERT_TRUE(dm().Men_Ord_Q->locate(QStringLiteral("ID"), orderId));
        dm().Men_ReloadOrder();
    }

    // The text a grid shows in the current row's cell of a field.
    static QString cell(DataGrid *g, const QString &field)
    {
        return g->model()->displayString(g->dataset()->currentRow(), g->model()->columnOfField(field));
    }

    const QDate Date{2024, 5, 20};
    qint64 client = 0, spec = 0, order = 0, point = 0, petrov = 0, sidorov = 0;
};
