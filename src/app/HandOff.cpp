#include "app/HandOff.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

HandOff::Courier::Courier(QObject* parent) : QObject(parent) {}

void HandOff::Courier::post(QObject* context, std::function<void()> work)
{
    // The call is queued under the lock too: all this thread does to the
    // courier comes before its delivery takes the lock (and, for a relay,
    // before the courier is let go there).
    const std::lock_guard held(m_lock);
    m_waiting.push_back(Parcel{context, std::move(work)});
    QMetaObject::invokeMethod(this, "deliverOne", Qt::QueuedConnection);
}

void HandOff::Courier::deliverOne()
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

namespace {
using HandOff::Courier;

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
        courier->post(context, std::move(work));
        return;
    }
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

void HandOff::queue(Courier* courier, std::function<void()> work)
{
    if (courier)
        courier->post(courier, std::move(work));
}
