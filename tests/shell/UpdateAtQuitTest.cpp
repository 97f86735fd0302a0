// The quit with a downloaded update waiting, on a platform that installs
// at a quit: it asks the maker's server whether that update still stands,
// and while it waits a window says so; its button or Escape ends the wait,
// and nothing is installed. On Linux, which installs nothing at a quit, the
// quit neither asks nor waits.
#include "../update/UpdateFixture.h"

#include "shell/UpdateCheckAtQuit.h"
#include "update/LaunchInstaller.h"
#include "update/LinuxInstaller.h"
#include "update/SoftwareUpdate.h"
#include "widgets/controls/DesktopOpen.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

using SoftwareUpdate::state;

class UpdateAtQuit : public UpdateOpeningTest {
protected:
    void TearDown() override
    {
        SoftwareUpdate::setInstaller(nullptr);
        UpdateOpeningTest::TearDown();
    }
    QList<QPair<QString, bool>> handed;
};

TEST_F(UpdateAtQuit, OnLinuxTheQuitNeitherAsksNorWaits)
{
    SoftwareUpdate::setInstaller(std::make_unique<LinuxInstaller>());
    server.setReply(kVersionPath, FakeHttpServer::Reply::neverAnswer());
    placeArchive("260", UpdatePackageKit::packageZip("2.6.0"));
    server.clearRequests();
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] { shown = shown || UpdateCheckAtQuit::windowOnShow(); });
    poll.start(5);
    UpdateCheckAtQuit::run();
    EXPECT_FALSE(shown);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(state().openAfterUpdate.load());
    EXPECT_TRUE(QFileInfo::exists(SoftwareUpdate::archivePath("260")));
}

TEST_F(UpdateAtQuit, TheWaitForTheServerShowsAndItsButtonOrEscapeEndsIt)
{
    SoftwareUpdate::setInstaller(std::make_unique<QuitInstaller>(handed));
    // The server takes the request and never answers: only the
    // photographer ends the wait (its time-out would install the update).
    server.setReply(kVersionPath, FakeHttpServer::Reply::neverAnswer());
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Quit Without Installing");
        placeArchive("260", UpdatePackageKit::packageZip("2.6.0"));
        state().openAfterUpdate = true;
        server.clearRequests();
        bool shown = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* window = UpdateCheckAtQuit::windowOnShow();
            if (shown || !window || server.requestCount() < 1)
                return;
            shown = true;
            if (escape)
                QTest::keyClick(window, Qt::Key_Escape);
            else
                QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("QuitWithoutInstalling")),
                                  Qt::LeftButton);
        });
        poll.start(5);
        UpdateCheckAtQuit::run();
        EXPECT_TRUE(shown) << "the wait was not shown";
        EXPECT_TRUE(state().openAfterUpdate.load()) << "the update was installed";
        EXPECT_TRUE(handed.isEmpty());
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_FALSE(UpdateCheckAtQuit::windowOnShow());
    }
}

} // namespace
