#include "shell/QuitWait.h"

#include "ui/WindowKeyboard.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {
QPointer<QDialog>& shownNow()
{
    static QPointer<QDialog> window;
    return window;
}

// The window, shown, its button calling `pressed`.
std::unique_ptr<QDialog> showWindow(const QuitWait::Shown& shown, const std::function<void()>& pressed)
{
    auto window = std::make_unique<QDialog>();
    window->setObjectName(shown.name);
    window->setWindowTitle(QStringLiteral("Quitting Folvane"));
    auto* layout = new QVBoxLayout(window.get());
    auto* text = new QLabel(shown.text, window.get());
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
    auto* button = new QPushButton(shown.button, window.get());
    button->setObjectName(shown.buttonName);
    layout->addWidget(button, 0, Qt::AlignRight);
    QObject::connect(button, &QPushButton::clicked, window.get(), pressed);
    WindowKeyboard::adopt(window.get(), {.escape = pressed, .enter = pressed});
    window->resize(420, window->sizeHint().height());
    shownNow() = window.get();
    window->show();
    return window;
}

// The window, once the wait has lasted kShowAfterMs.
class ShownSoon : public QObject {
public:
    ShownSoon(const QuitWait::Shown& shown, std::function<void()> pressed)
    {
        m_soon.setSingleShot(true);
        connect(&m_soon, &QTimer::timeout, this,
                [this, shown, pressed = std::move(pressed)] { m_window = showWindow(shown, pressed); });
        m_soon.start(QuitWait::kShowAfterMs);
    }
    ~ShownSoon() override
    {
        if (m_window)
            m_window->hide();
    }

private:
    QTimer m_soon;
    std::unique_ptr<QDialog> m_window;
};
} // namespace

std::unique_ptr<QObject> QuitWait::showSoon(const Shown& shown, std::function<void()> pressed)
{
    return std::make_unique<ShownSoon>(shown, std::move(pressed));
}

QWidget* QuitWait::windowOnShow()
{
    return shownNow() && shownNow()->isVisible() ? shownNow().data() : nullptr;
}

void QuitWait::showWhile(const Shown& shown, const std::function<void()>& stop, const std::function<void()>& work)
{
    const std::unique_ptr<QDialog> window = showWindow(shown, stop);
    work();
    window->hide();
}

bool QuitWait::until(const Shown& shown, const std::function<bool()>& ended, int limitMs)
{
    if (ended())
        return true;
    QElapsedTimer waited;
    waited.start();
    bool pressed = false;
    std::unique_ptr<QDialog> window;
    // Wakes the events below to look again; nothing else need come.
    QTimer look;
    look.start(5);
    while (!ended()) {
        if (pressed || (limitMs >= 0 && waited.elapsed() >= limitMs)) {
            if (window)
                window->hide();
            return false;
        }
        if (!window && waited.elapsed() >= kShowAfterMs)
            window = showWindow(shown, [&pressed] { pressed = true; });
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (window)
        window->hide();
    return true;
}
