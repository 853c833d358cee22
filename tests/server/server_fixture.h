#pragma once

#include "agency.h"
#include "boxes.h"
#include "firebirdserver.h"
#include "messages.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <memory>

// A private server started for the test, and on it a fresh database made by
// the program's schema code with a data module attached through the server.
class ServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SERVER();
        ASSERT_TRUE(server.start()) << qPrintable(server.problem());
        db = std::make_unique<TestDb>(server.settings(server.path(QStringLiteral("KVELARDB.GDB"))));
        agency = std::make_unique<AgencyBuilder>(*db);
    }
    void TearDown() override
    {
        agency.reset();
        db.reset();
    }

    // How the data module's own attachment reaches the database ("TCPv4" through the server).
    QString protocolOf(TDM &dm)
    {
        return dm
            .readValue(QStringLiteral("select MON$REMOTE_PROTOCOL from MON$ATTACHMENTS "
                                      "where MON$ATTACHMENT_ID = current_connection"))
            .toString()
            .trimmed();
    }

    CleanBoxes boxes;
    FirebirdServer server;
    std::unique_ptr<TestDb> db;
    std::unique_ptr<AgencyBuilder> agency;
};
