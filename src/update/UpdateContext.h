#pragma once
// What the software update reaches of the application object, which lives
// in a higher layer. The application fills it at start; tests fill fakes.
#include <QString>

#include <functional>

class UpdateWindowHost;

struct UpdateContext {
    // App.MajorVersion, App.MinorVersion, App.BugVersion.
    int majorVersion = 0;
    int minorVersion = 0;
    int bugVersion = 0;
    // A synchronous GET that services no events while it waits: the body,
    // or empty on any failure or the time-out. Default: HTTPSocketVQ.
    std::function<QString(const QString& url, int timeoutSeconds)> fetch;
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
