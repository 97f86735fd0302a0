#pragma once
// What the software update reaches of the application object, which lives
// in a higher layer. The application fills it at start; tests fill fakes.
#include "net/HttpReply.h"

#include <QString>

#include <functional>

class UpdateWindowHost;

struct UpdateContext {
    // App.MajorVersion, App.MinorVersion, App.BugVersion.
    int majorVersion = 0;
    int minorVersion = 0;
    int bugVersion = 0;
    // A synchronous GET that services no events while it waits: the reply
    // as a whole (its body only when it came complete), so that a check can
    // tell a server out of reach from one that answered with an error or
    // with something other than what was asked for. Default: HTTPSocketVQ.
    std::function<HttpReply(const QString& url, int timeoutSeconds)> fetch;
    // App.onlineAmI = true.
    std::function<void()> markOnline;
    // App.runUpdateDownloader = true.
    std::function<void()> requestDownloaderAtOpen;
    // App.skipUpdateCheck = true.
    std::function<void()> skipUpdateCheck;
    // App.wm, when it exists.
    std::function<UpdateWindowHost*()> mainWindow;
};

// The process-wide context. Never null.
UpdateContext& updateContext();
