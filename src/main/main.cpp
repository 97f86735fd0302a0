// Start-up chain: the application object, its open event, the main window,
// the event loop. Files handed over by the desktop (a ".Folvane" project
// opened from the file manager) arrive as arguments; when the program runs
// already with this configuration folder they go to it and this start ends
// once its window is on show. --help and --version are answered before
// anything starts.
#include "CommandLine.h"
#include "app/DesktopKeyring.h"
#include "shell/App.h"
#include "shell/OneProgram.h"
#include "app/Answers.h"
#include "app/HandOverMessage.h"
#include "dialogs/DialogOpenersSetup.h"
#include "mainwindow/WindowMain.h"
#include "net/NetGlobal.h"
#include "proofing/ProofingSetup.h"
#ifdef FOLVANE_MAKER_TOOLS
#include "maker/MakerTools.h"
#endif

#include <QStringList>
#include <exception>
#include <memory>

int main(int argc, char** argv)
{
    if (const std::optional<int> exitCode = CommandLine::answerBeforeStart(argc, argv))
        return *exitCode;
    // libcurl's global state is set up once, before any thread exists.
    Net::initNetwork();
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    App app(argc, argv);
    const std::optional<QStringList> named = CommandLine::projectFiles(app.arguments());
    if (!named)
        return CommandLine::kUsageError;
    const QStringList& files = *named;
    // The cipher key of stored passwords lives in the desktop keyring.
    CipherKey::setKeyring(std::make_shared<DesktopKeyring>());
    // One program per configuration folder from the first moment: before
    // anything there is read or written, this start takes the folder's lock
    // or hands its files to the program that holds it. The lock is held
    // until the process ends.
    const OneProgram::Start start = OneProgram::begin(files);
    if (start.kind == OneProgram::Start::Kind::HandedOver) {
        // The running program opened the rest; what it was not given is
        // told here.
        QStringList notTaken;
        for (const QString& file : files)
            if (const QString why = HandOverMessage::whyNotTaken(file); !why.isEmpty())
                notTaken << why;
        if (notTaken.isEmpty())
            return 0;
        Answers::notice(notTaken.join(QLatin1Char('\n')));
        return 1;
    }
    if (start.kind == OneProgram::Start::Kind::Refused) {
        Answers::notice(start.problem);
        return 1;
    }
    // Later starts reach this one from now on; they wait for the window.
    // The lock tells them where, or why they cannot.
    app.listenForLaterStarts(start.problem);
    QString unreachable;
    const QString listening = app.laterStartsSocket(&unreachable);
    start.lock->announce(listening, unreachable);

    // The album document reaches the proofing service through these hooks.
    Proofing::install(app.proofingHost());
    // The editor opens the text-box, geometry and background dialogs
    // through these.
    Dialogs::installOpeners();
#ifdef FOLVANE_MAKER_TOOLS
    MakerTools::install();
#endif

    try {
        app.Event_Open();
        for (const QString& file : files)
            app.Event_OpenDocument(file);
        app.createMainWindow();
    } catch (...) {
        // A failed start-up step ends the start: the crash path reports it
        // and the program closes as any end does (the transfers the start-up
        // began are stopped, not waited for to their time-outs).
        app.Event_UnhandledException(UnhandledError::from(std::current_exception()));
        app.endProcess(1);
    }
    app.endProcess(app.run());
}
