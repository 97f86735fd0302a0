// The settings a worker reads: those it was handed under a StandIn, never
// the store's; a read of the store off the GUI thread is told.
#include "app/AppContext.h"
#include "app/GuiThreadOnly.h"
#include "prefs/Preferences.h"
#include "prefs/WorkerSettings.h"
#include "support/GuiThreadReads.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {
class WorkerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = appContext().prefs;
        appContext().prefs = &store;
        store.setValue("ColorProfile", "Adobe RGB (1998)");
        GuiThreadOnly::setObserver([this](const QString& what) {
            const std::lock_guard lock(toldLock);
            told << what;
        });
    }
    void TearDown() override
    {
        failReadsOffTheGuiThread();
        appContext().prefs = saved;
    }
    QStringList toldSoFar()
    {
        const std::lock_guard lock(toldLock);
        return told;
    }

    Preferences store;
    Preferences* saved = nullptr;
    std::mutex toldLock;
    QStringList told;
};
} // namespace

TEST_F(WorkerSettingsTest, AWorkerReadsWhatItWasHandedWhateverTheStoreDoesSince)
{
    const PreferenceValues handed = WorkerSettings::now();
    store.setValue("ColorProfile", "ProPhoto");
    QString read;
    std::thread([&] {
        const WorkerSettings::StandIn settings(handed);
        read = WorkerSettings::text("colorprofile");
    }).join();
    EXPECT_EQ(read, "Adobe RGB (1998)");
    EXPECT_EQ(WorkerSettings::text("ColorProfile"), "ProPhoto");
    EXPECT_TRUE(toldSoFar().isEmpty());
}

TEST_F(WorkerSettingsTest, AReadOfTheStoreOffTheGuiThreadIsToldAndStillAnswered)
{
    QString read;
    std::thread([&] { read = WorkerSettings::text("ColorProfile"); }).join();
    EXPECT_EQ(read, "Adobe RGB (1998)");
    EXPECT_EQ(toldSoFar(), QStringList({"the preference store's \"ColorProfile\""}));
}
