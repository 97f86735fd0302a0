#include "output/ZeelDriver.h"

#include "app/WorkFiles.h"
#include "output/WindowZeelProgress.h"
#include "output/ZeelAlbum.h"
#include "output/ZeelThread.h"
#include "model/LeadingNumber.h"
#include "prefs/Preferences.h"
#include "ui/WorkWindow.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandard.h"
#include "widgets/controls/ZSProgressBar.h"

#include <QCoreApplication>

ZeelDriver::ZeelDriver(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &ZeelDriver::tick);
}

ZeelDriver::~ZeelDriver()
{
    if (m_thread) {
        m_thread->progress.requestCancel();
        m_thread->wait();
    }
    // The window reports its closing to this driver: it goes with it rather
    // than report later to nobody.
    if (m_window) {
        m_window->onClosed = nullptr;
        delete m_window;
    }
}

void ZeelDriver::countPress(Preferences& prefs)
{
    const QString stored = prefs.getValue(QStringLiteral("ZeelButtonCounter")).toString().trimmed();
    const qint64 count = stored.isEmpty() ? 1 : truncatedInteger(leadingNumber(stored) + 1);
    prefs.setValue(QStringLiteral("ZeelButtonCounter"), count);
}

void ZeelDriver::albumGoes()
{
    if (busy() || m_timer.isActive() || !m_window)
        return;
    m_window->onClosed = nullptr;
    m_window->close();
}

bool ZeelDriver::running() const
{
    return m_thread && m_thread->isRunning();
}

bool ZeelDriver::start(QWidget* windowParent, ZeelJob job, std::unique_ptr<ZeelAlbum> album)
{
    if (!m_thread)
        m_thread = new ZeelThread(this);
    if (m_starting || m_thread->isRunning() || m_timer.isActive()) {
        // The folders made for a run that does not start go as its files would.
        WorkFiles::removeEmptyFolders(job.madeFolders);
        return false;
    }

    m_window = new WindowZeelProgress(windowParent);
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_window, &WindowZeelProgress::cancelRequested, this, &ZeelDriver::cancel);
    m_window->onClosed = [this] {
        if (onWindowClosed)
            onWindowClosed();
    };
    m_window->show();
    m_window->ProgressBar1()->setValue(0);
    m_window->Label1()->setVisible(true);
    m_window->Label1()->setText(QStringLiteral("Starting Zeel-a-tron!"));
    // The window paints here, and what the photographer did meanwhile runs
    // too: a quit (or the window's Cancel) that comes now ends the run
    // before it has begun.
    m_starting = true;
    m_startCancelled = false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    m_starting = false;
    if (m_startCancelled) {
        if (m_window) {
            m_window->onClosed = nullptr;
            m_window->hide();
            delete m_window;
        }
        WorkFiles::removeEmptyFolders(job.madeFolders);
        return false;
    }

    m_thread->prepare(std::move(job), std::move(album));
    m_timer.start();
    m_thread->start(QThread::NormalPriority);
    return true;
}

void ZeelDriver::cancel()
{
    if (m_starting)
        m_startCancelled = true;
    if (m_thread)
        m_thread->progress.requestCancel();
}

void ZeelDriver::stop()
{
    // The window says so, as its Cancel does: while the file being written
    // is finished, the photographer sees what the quit waits for.
    if (m_window)
        if (WorkWindow* work = WorkWindow::of(m_window))
            work->cancel();
    cancel();
    while (running())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    tick();
}

void ZeelDriver::tick()
{
    if (!m_thread || !m_timer.isActive())
        return;
    ZeelProgress& progress = m_thread->progress;
    if (!progress.done() || !m_thread->isFinished()) {
        if (m_window) {
            m_window->ProgressBar1()->setValue(progress.value());
            m_window->Label1()->setText(progress.text());
        }
        return;
    }
    m_timer.stop();
    const QString folder = progress.zeeledFolder();
    if (m_window) {
        m_window->zeelFolder = folder;
        m_window->filesMade = !ZeelProgress::madeNothing(progress.counts());
        const QStringList warnings = progress.allWarnings();
        for (const QString& text : warnings)
            m_window->addWarningRow(text);
        // The heading says how many spreads the run made whole when not all.
        const QString heading = ZeelProgress::endHeading(progress.outcome(), progress.counts());
        switch (progress.outcome()) {
        case ZeelProgress::Outcome::Failed:
            m_window->ConvertToFailed(heading);
            break;
        case ZeelProgress::Outcome::Cancelled:
            m_window->ConvertToCancelled();
            break;
        default:
            if (warnings.isEmpty() && heading.isEmpty())
                m_window->ConvertToNoWarning();
            else
                m_window->ConvertToWarnings(heading);
        }
    }
    if (onFinished)
        onFinished(m_thread->modeAfterRun(), folder);
}
