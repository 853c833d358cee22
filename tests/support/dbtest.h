#pragma once

// The base of database tests: a fresh database, a builder of agency rows over
// it, and message boxes that start and end clean.
//
//     class OrdersTest : public DbTest {};
//     TEST_F(OrdersTest, ...)
//     {
//         const qint64 c = agency.client("ООО Ромашка");
//         Msg::queueAnswer(Msg::Yes);
//         ...
//         EXPECT_TRUE(Boxes::shown("Подтвердите удаление|"));
//     }

#include "agency.h"
#include "boxes.h"
#include "messages.h"
#include "testdb.h"

#include <gtest/gtest.h>

class DbTest : public ::testing::Test
{
protected:
    CleanBoxes boxes;
    TestDb db;
    AgencyBuilder agency{db};
};
