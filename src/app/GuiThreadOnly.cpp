#include "app/GuiThreadOnly.h"

#include "app/DebugLog.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <atomic>

namespace {
QMutex observerLock;
GuiThreadOnly::Observer& observer()
{
    static GuiThreadOnly::Observer installed;
    return installed;
}
std::atomic<bool> told{false};
} // namespace

bool GuiThreadOnly::onIt()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

bool GuiThreadOnly::check(const QString& what)
{
    if (!QCoreApplication::instance() || onIt())
        return true;
    if (!told.exchange(true)) {
        const QString line = QStringLiteral("Read off the GUI thread: %1").arg(what);
        qWarning("%s", qPrintable(line));
        DebugLog::ZSSaveDebugLog(line);
    }
    Observer tell;
    {
        QMutexLocker lock(&observerLock);
        tell = observer();
    }
    if (tell)
        tell(what);
    return false;
}

void GuiThreadOnly::setObserver(Observer installed)
{
    QMutexLocker lock(&observerLock);
    observer() = std::move(installed);
}
