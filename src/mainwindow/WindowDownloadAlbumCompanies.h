#pragma once
// File › Download Album Companies: fetches the maker's current supplier
// catalogue on request, whatever its version, so the photographer can repair
// or refresh the local one. OK makes one attempt (online test, download,
// end-marker test, write, new store), tells the outcome in one message and
// closes the window; the close button just closes it. While an attempt runs
// OK does nothing, and Close, Escape, the window manager's close and a quit
// stop the attempt (the catalogue stays as it was, nothing is told) and
// close the window. A new window each time, kept by nobody.
#include "mainwindow/CatalogueDownload.h"

#include <QWidget>

class AppIconCanvas;
class WorkWindow;
class QLabel;
class WindowMainHost;
class ZSButtonPicture;
class ZSLabelStandard;

class WindowDownloadAlbumCompanies : public QWidget {
    Q_OBJECT
public:
    // What an attempt uses; standard() gives the real ones.
    struct Environment {
        std::function<bool()> isOnline; // App.IsOnline(true)
        CatalogueDownload::FetchBytes fetch;
        QString serverAddress;          // the maker's web server, no trailing "/"
        std::function<QString()> fileName; // the online catalogue's file name, asked for when not known
        // Why no name came, read after fileName: the cause of the version
        // file's failure, empty when it came.
        std::function<QString()> fileNameProblem;
        std::function<StartupChecks::CatalogueStore()> store;
        int timeoutSeconds = 30;
        // Gives up the fetch under way and any later one (a close meanwhile).
        std::function<void()> stopFetch;

        static Environment standard(WindowMainHost* host);
    };

    explicit WindowDownloadAlbumCompanies(Environment environment, QWidget* parent = nullptr);

    // The menu command: a new window, shown plainly, centred on `over`
    // (the main window) when given.
    static WindowDownloadAlbumCompanies* open(WindowMainHost* host, const QWidget* over = nullptr);

    ZSLabelStandard* Label1() const { return m_label1; }
    QLabel* Label2() const { return m_label2; }
    ZSButtonPicture* ZSButtonPicture1() const { return m_ok; }
    AppIconCanvas* Canvas1() const { return m_icon; }
    ZSButtonPicture* ZSButtonPicture2() const { return m_close; }

    // OK: one download attempt, its message, then the window closes.
    void ZSButtonPicture1_Action();
    // Close: closes the window, nothing asked or written.
    void ZSButtonPicture2_Action();
    bool attemptRunning() const { return m_running; }

private:
    void CreateControls();
    void Event_Open();

    Environment m_env;
    ZSLabelStandard* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    ZSButtonPicture* m_ok = nullptr;
    AppIconCanvas* m_icon = nullptr;
    ZSButtonPicture* m_close = nullptr;
    bool m_running = false;
    bool m_stopped = false;
    WorkWindow* m_work = nullptr;
};
