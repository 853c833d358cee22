#include "application.h"
#include "firebirdenv.h"
#include "messages.h"

#include <gtest/gtest.h>

// Tests run with the program's application object, so that screen tests can
// make widgets and exceptions leaving event handlers are shown as in the
// program (QT_QPA_PLATFORM=offscreen is set by ctest). Message boxes never block.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    BrantelApplication app(argc, argv);
    Msg::setTestMode(true);
    // Every test's embedded engine uses the program folder's own root.
    QString engineProblem;
    if (!FirebirdEnv::prepare(QStringLiteral(BRANTEL_BIN_DIR), engineProblem)) { qFatal("%s", qPrintable(engineProblem)); }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
