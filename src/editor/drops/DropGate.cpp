#include "editor/drops/DropGate.h"

#include "app/Answers.h"
#include "editor/drops/DropLater.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace DropGate {

namespace {

// The pointer lies over what the drag event went to: a leave then is the
// drag let go (or given up) there, not the pointer going elsewhere.
bool pointerOver(QObject* target)
{
    const QPoint at = QCursor::pos();
    if (auto* window = qobject_cast<QWindow*>(target))
        return window->geometry().contains(at);
    if (auto* widget = qobject_cast<QWidget*>(target))
        return widget->rect().contains(widget->mapFromGlobal(at));
    return false;
}

class Gate : public QObject {
public:
    explicit Gate(QObject* parent) : QObject(parent) { parent->installEventFilter(this); }

    void dropsEnded()
    {
        if (m_untold)
            tellSoon();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            if (DropLater::underWay() == 0) {
                // The window answers this drag afresh.
                m_refusedDrag = false;
                return false;
            }
            m_refusedDrag = true;
            event->ignore();
            return true;
        case QEvent::Drop:
            if (DropLater::underWay() == 0 && !m_refusedDrag)
                return false;
            // Sent on an answer given while the drop before was under way:
            // nothing of it is taken, and the photographer hears why.
            m_refusedDrag = false;
            refused();
            event->ignore();
            return true;
        case QEvent::DragLeave:
            if (std::exchange(m_refusedDrag, false) && pointerOver(watched))
                refused();
            return false;
        default:
            return false;
        }
    }

private:
    void refused()
    {
        m_untold = true;
        if (DropLater::underWay() == 0)
            tellSoon();
    }

    // From the event loop: never inside the platform's handling of a drag.
    void tellSoon()
    {
        if (m_telling)
            return;
        m_telling = true;
        QTimer::singleShot(0, this, [this] {
            m_telling = false;
            if (!m_untold || DropLater::underWay() > 0)
                return;
            m_untold = false;
            Answers::notice(refusedText());
        });
    }

    bool m_refusedDrag = false;
    bool m_untold = false;
    bool m_telling = false;
};

QPointer<Gate>& gate()
{
    static QPointer<Gate> standing;
    return standing;
}

} // namespace

void stand()
{
    if (!gate() && QCoreApplication::instance())
        gate() = new Gate(QCoreApplication::instance());
}

void dropsEnded()
{
    if (gate())
        gate()->dropsEnded();
}

QString refusedText()
{
    return QStringLiteral("The photos dragged in while Folvane was still placing the ones dropped before them were "
                          "not taken: a drop is placed whole before the next one. Drag them in again.");
}

} // namespace DropGate
