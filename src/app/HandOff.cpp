#include "app/HandOff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {
// The work on its way; its address names the hand-off.
class Parcel : public QEvent {
public:
    Parcel(QObject* context, std::function<void()> work)
        : QEvent(kind()), context(context), work(std::move(work))
    {
    }
    static QEvent::Type kind()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    const QPointer<QObject> context;
    std::function<void()> work;
};

// Receives the parcels on the GUI thread and runs their work there.
class Courier : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != Parcel::kind())
            return QObject::event(e);
        auto* parcel = static_cast<Parcel*>(e);
        HandOff::acquired(parcel);
        if (parcel->context)
            parcel->work();
        return true;
    }
};

// The courier of the application's thread; made on first use, on any thread.
Courier* guiCourier(QThread* guiThread)
{
    static Courier* const courier = [guiThread] {
        auto* made = new Courier;
        made->moveToThread(guiThread);
        return made;
    }();
    return courier->thread() == guiThread ? courier : nullptr;
}
} // namespace

void HandOff::queue(QObject* context, std::function<void()> work)
{
    if (!context)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    Courier* courier = app && context->thread() == app->thread() ? guiCourier(app->thread()) : nullptr;
    if (!courier) {
        QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
        return;
    }
    auto* parcel = new Parcel(context, std::move(work));
    released(parcel);
    QCoreApplication::postEvent(courier, parcel);
}
