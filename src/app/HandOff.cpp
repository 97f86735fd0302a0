#include "app/HandOff.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <deque>
#include <mutex>

namespace {
// Runs the work queued for the GUI thread, one piece for each call Qt
// delivers, in the order it was queued. The work waits under a lock of the
// standard library's, so the race detector sees it handed over; the calls
// that say there is some are Qt's own.
class Courier : public QObject {
    Q_OBJECT
public:
    void add(QObject* context, std::function<void()> work)
    {
        {
            const std::lock_guard held(m_lock);
            m_waiting.push_back(Parcel{context, std::move(work)});
        }
        QMetaObject::invokeMethod(this, "deliverOne", Qt::QueuedConnection);
    }

    Q_INVOKABLE void deliverOne()
    {
        Parcel parcel;
        {
            const std::lock_guard held(m_lock);
            if (m_waiting.empty())
                return;
            parcel = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        if (parcel.context)
            parcel.work();
    }

private:
    struct Parcel {
        QPointer<QObject> context;
        std::function<void()> work;
    };
    std::mutex m_lock;
    std::deque<Parcel> m_waiting;
};

// The courier of the application's thread. Made there as the first
// application object is made (below), so that the thread it delivers on
// made it; a thread that asks for it later finds it made.
Courier* guiCourier()
{
    static Courier* const courier = new Courier;
    return courier;
}

void makeGuiCourier()
{
    guiCourier();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(makeGuiCourier)

void HandOff::queue(QObject* context, std::function<void()> work)
{
    if (!context)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    Courier* courier = guiCourier();
    if (app && context->thread() == app->thread() && courier->thread() == app->thread()) {
        courier->add(context, std::move(work));
        return;
    }
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

#include "HandOff.moc"
