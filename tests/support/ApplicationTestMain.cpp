// Main of the tests that need the application object (the shell's and the
// end-to-end tests): it is the test's QApplication, in a private temporary
// home, as when the program runs.
#include "shell/App.h"
#include "support/EndOfRun.h"
#include "support/GuiThreadReads.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {
// Each test is a start of the program of its own, whether it runs alone or
// after others in this process: what the last one's end left of the
// application object goes before the next begins.
class EachTestStartsAnew : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (App* app = App::instance())
            app->startAnew();
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    failReadsOffTheGuiThread();
    TempHome home;
    App app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestStartsAnew);
    return endOfRun(RUN_ALL_TESTS());
}
