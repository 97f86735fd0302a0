#include "bridge/WindowPindral.h"

#include "bridge/CCPindral.h"
#include "ui/WindowKeyboard.h"
#include "ui/WorkWindow.h"
#include "widgets/WidgetEnvironment.h"

#include <QPointer>

namespace {
QPointer<WindowPindral>& shared()
{
    static QPointer<WindowPindral> window;
    return window;
}
} // namespace

WindowPindral::WindowPindral()
    : QWidget(nullptr, Qt::Sheet | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowMaximizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Send To Pindral"));
    resize(CCPindral::DesignWidth, CCPindral::DesignHeight);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // The panel keeps its place and size whatever the window's size: it is
    // not in a layout, and nothing moves it.
    m_panel = new CCPindral(this);
    m_panel->setGeometry(0, 0, CCPindral::DesignWidth, CCPindral::DesignHeight);
    // A close while a send runs (Escape, the close button, the window's
    // close box, a quit) stops the send before its next spread; the window
    // goes once it has ended.
    WorkWindow::adopt(this, [this] { m_panel->stopSending(); });
    WindowKeyboard::adopt(this, {.escape = [this] { m_panel->WQButton1_Action(); }});
}

WindowPindral* WindowPindral::current()
{
    return shared().data();
}

WindowPindral* WindowPindral::showShared()
{
    if (!shared()) {
        auto* window = new WindowPindral();
        shared() = window;
        window->Event_Open();
        try {
            window->m_panel->Event_Open();
        } catch (...) {
            delete window;
            throw;
        }
    }
    WindowPindral* window = shared().data();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void WindowPindral::Event_Open()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, widgetTheme().dayModeBackgroundRegular);
    setPalette(palette);
}

