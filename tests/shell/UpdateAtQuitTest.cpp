// The quit with a downloaded update waiting: it asks the maker's server
// whether that update still stands, and while it waits a window says so;
// its button or Escape ends the wait, and nothing is installed.
#include "../update/UpdateFixture.h"

#include "shell/UpdateCheckAtQuit.h"
#include "widgets/controls/DesktopOpen.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

using SoftwareUpdate::state;

class UpdateAtQuit : public UpdateOpeningTest {};

TEST_F(UpdateAtQuit, TheWaitForTheServerShowsAndItsButtonOrEscapeEndsIt)
{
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
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_FALSE(UpdateCheckAtQuit::windowOnShow());
    }
}

} // namespace
