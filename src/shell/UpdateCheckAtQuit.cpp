#include "shell/UpdateCheckAtQuit.h"

#include "mainwindow/StoppableFetch.h"
#include "shell/QuitWait.h"
#include "update/SoftwareUpdate.h"

#include <QWidget>

namespace {
const QString kWindowName = QStringLiteral("UpdateCheckAtQuit");
} // namespace

QWidget* UpdateCheckAtQuit::windowOnShow()
{
    QWidget* window = QuitWait::windowOnShow();
    return window && window->objectName() == kWindowName ? window : nullptr;
}

void UpdateCheckAtQuit::run()
{
    if (!SoftwareUpdate::quitInstalls())
        return;
    StoppableFetch fetch;
    const QuitWait::Shown shown{kWindowName,
                                // A newer version since, or only a paid upgrade,
                                // and nothing is installed: only the quit is sure.
                                QStringLiteral("Folvane asks our server whether the update it downloaded is still "
                                               "the one to install. It installs it unless the server says otherwise, "
                                               "then quits."),
                                QStringLiteral("Quit Without Installing"), QStringLiteral("QuitWithoutInstalling")};
    QuitWait::showWhile(shown, [&fetch] { fetch.stop(); }, [&fetch] {
        SoftwareUpdate::installAtQuit(
            [&fetch](const QString& url, int timeoutSeconds) { return fetch.get(url, timeoutSeconds); },
            [&fetch] { return !fetch.stopped(); });
    });
}
