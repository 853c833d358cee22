#include "application.h"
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
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
