#include "editor/drops/DropLater.h"

#include "editor/drops/DropGate.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace DropLater {

namespace {

struct Held {
    QPointer<QObject> context;
    std::function<void()> work;
};

int s_dragsRunning = 0;
int s_underWay = 0;
QList<Held> s_held; // taken in while a drag of the program's own ran

void post(Held held)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [held = std::move(held)] {
        struct Ended {
            ~Ended()
            {
                if (--s_underWay == 0)
                    DropGate::dropsEnded();
            }
        } ended;
        if (held.context)
            held.work();
    });
}

} // namespace

DragRunning::DragRunning()
{
    ++s_dragsRunning;
}

DragRunning::~DragRunning()
{
    if (--s_dragsRunning > 0)
        return;
    const QList<Held> held = std::exchange(s_held, {});
    for (const Held& each : held)
        post(each);
}

void take(QObject* context, std::function<void()> work)
{
    // From now on until the drop has ended, every other drag is refused.
    DropGate::stand();
    ++s_underWay;
    Held held{QPointer<QObject>(context), std::move(work)};
    if (s_dragsRunning > 0)
        s_held.append(std::move(held));
    else
        post(std::move(held));
}

int underWay()
{
    return s_underWay;
}

} // namespace DropLater
