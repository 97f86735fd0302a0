// Main of the tests that need the application object (the shell's and the
// end-to-end tests): it is the test's QApplication, in a private temporary
// home, as when the program runs.
#include "shell/App.h"
#include "support/EachTestStartsAnew.h"
#include "support/EndOfRun.h"
#include "support/GuiThreadReads.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    failReadsOffTheGuiThread();
    TempHome home;
    App app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestStartsAnew([] {
        if (App* app = App::instance())
            app->startAnew();
    }));
    return endOfRun(RUN_ALL_TESTS());
}
