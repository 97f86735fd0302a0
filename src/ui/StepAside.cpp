#include "ui/StepAside.h"

#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kPlace = "folvaneStepAsidePlace";
// How long after showing a window the window system may still move it; a
// move after that is the user's own.
constexpr int kSettleMs = 600;

// Puts a window that the window system placed elsewhere on mapping it back
// where it stood, once, then goes.
class HoldPlace : public QObject {
public:
    HoldPlace(QWidget* window, QPoint place)
        : QObject(window)
        , m_window(window)
        , m_place(place)
    {
        window->installEventFilter(this);
        QTimer::singleShot(kSettleMs, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the first move can be the window system's placing.
        if (watched == m_window && event->type() == QEvent::Move) {
            m_window->removeEventFilter(this);
            if (m_window->pos() != m_place)
                m_window->move(m_place);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPoint m_place;
};
} // namespace

namespace StepAside {

void hide(QWidget* window)
{
    if (!window)
        return;
    // The frame's corner: what move() takes back.
    window->setProperty(kPlace, window->pos());
    window->hide();
}

void showAgain(QWidget* window)
{
    if (!window)
        return;
    const QVariant place = window->property(kPlace);
    window->setProperty(kPlace, QVariant());
    // Placed before it is shown: a dialog shown without an explicit place
    // centres itself on its parent again. A window system that maps it
    // elsewhere all the same (by the height of its title bar) is answered
    // by moving it back once it has.
    if (place.isValid()) {
        window->move(place.toPoint());
        new HoldPlace(window, place.toPoint());
    }
    window->show();
    window->raise();
    window->activateWindow();
}

bool isAside(const QWidget* window)
{
    return window && window->property(kPlace).isValid();
}

} // namespace StepAside
