// Shared main for every test executable: a headless QApplication and a
// private temporary home, so no test touches the user's real settings.
#include "support/EachTestStartsAnew.h"
#include "support/EndOfRun.h"
#include "support/GuiThreadReads.h"
#include "support/TempHome.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    failReadsOffTheGuiThread();
    TempHome home; // for the whole run; fixtures may make their own
    QApplication app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestStartsAnew);
    return endOfRun(RUN_ALL_TESTS());
}
