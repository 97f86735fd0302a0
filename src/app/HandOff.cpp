#include "app/HandOff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <new>
#include <utility>

HandOff::Courier::Courier(QObject* parent) : QObject(parent) {}

namespace {
int parcelType()
{
    static const int type = QEvent::registerEventType();
    return type;
}
} // namespace

// A piece of work queued to a courier, carried by the event Qt delivers.
class HandOff::Courier::Parcel : public QEvent {
public:
    Parcel(QObject* context, std::function<void()> work)
        : QEvent(QEvent::Type(parcelType())), m_context(context), m_work(std::move(work))
    {
    }
    // Also where the courier goes with the parcel unrun.
    ~Parcel() override { acquired(this); }
    void deliver()
    {
        acquired(this);
        if (m_context && m_work)
            m_work();
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_work;
};

void HandOff::Courier::post(QObject* context, std::function<void()> work)
{
    // Made whole here, and only then handed to Qt's queue.
    auto* parcel = new Parcel(context, std::move(work));
    released(parcel);
    QCoreApplication::postEvent(this, parcel);
}

namespace {
using HandOff::Courier;

std::atomic<int> queueShortScopes{0};

bool queueShortHere()
{
    if (queueShortScopes.load(std::memory_order_acquire) <= 0)
        return false;
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() != app->thread();
}

// The courier of the application's thread. Made there as the first
// application object is made (below), so that the thread it delivers on
// made it; a thread that asks for it later finds it made.
Courier* guiCourier()
{
    static Courier* const courier = new Courier;
    return courier;
}

#ifdef FOLVANE_HAND_OFF_SEEN
// Every event, before anything on its receiving thread reads it: a parcel
// is made on the thread that posts it and handed over by Qt's posted-event
// queue, whose lock the race detector cannot see, while the application's
// event filters read its type before the courier has it. Only a parcel is
// released under its own address, so for any other event this acquires
// nothing.
bool eventReached(void** data)
{
    HandOff::acquired(data[1]);
    return false; // delivered as it would be without this
}
#endif

void makeGuiCourier()
{
    guiCourier();
#ifdef FOLVANE_HAND_OFF_SEEN
    static const bool seen = QInternal::registerCallback(QInternal::EventNotifyCallback, eventReached);
    Q_UNUSED(seen);
#endif
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(makeGuiCourier)

void HandOff::queue(QObject* context, std::function<void()> work)
{
    if (queueShortHere())
        throw std::bad_alloc();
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
    if (queueShortHere())
        throw std::bad_alloc();
    if (courier)
        courier->post(courier, std::move(work));
}

bool HandOff::Courier::event(QEvent* event)
{
    // A parcel made on another thread is seen whole here: its delivery
    // acquired it first (eventReached).
    if (event->type() == parcelType()) {
        static_cast<Parcel*>(event)->deliver();
        return true;
    }
    return QObject::event(event);
}

HandOff::HandBack::HandBack(QObject* context, std::function<void()> work)
    : m_receiver(guiCourier()), m_call(new Courier::Parcel(context, std::move(work)))
{
}

HandOff::HandBack::HandBack(Courier* courier, std::function<void()> work)
    : m_receiver(courier), m_call(new Courier::Parcel(courier, std::move(work)))
{
}

HandOff::HandBack::~HandBack()
{
    delete m_call;
}

void HandOff::HandBack::send() noexcept
{
    Courier::Parcel* call = std::exchange(m_call, nullptr);
    if (!call)
        return;
    released(call);
    try {
        // Qt takes the call, and lets it go should it find no room for it.
        QCoreApplication::postEvent(m_receiver, call);
    } catch (...) {
        std::fputs("Folvane: a call back to the window found no memory\n", stderr);
    }
}

HandOff::QueueShortForTests::QueueShortForTests()
{
    queueShortScopes.fetch_add(1, std::memory_order_acq_rel);
}

HandOff::QueueShortForTests::~QueueShortForTests()
{
    queueShortScopes.fetch_sub(1, std::memory_order_acq_rel);
}
