#include "mainwindow/ModalQuit.h"

#include "app/Answers.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#ifdef FOLVANE_HAS_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

namespace {

const char* const kHoldsTheQuit = "folvaneHoldsTheQuit";

// The window that holds `main` now (itself a window of the program's on
// top of it, modal to the whole program or to `main`'s chain), or null.
QWidget* windowHolding(const QWidget* main)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == main)
        return nullptr;
    if (modal->windowModality() == Qt::ApplicationModal)
        return modal;
    for (const QWidget* w = modal->parentWidget(); w; w = w->parentWidget())
        if (w->window() == main)
            return modal;
    return nullptr;
}

} // namespace

// The window manager's close of the main window: Qt drops it while a window
// holds the main window.
class ModalQuit::CloseBox : public QAbstractNativeEventFilter {
public:
    explicit CloseBox(ModalQuit& owner) : m_owner(owner)
    {
#ifdef FOLVANE_HAS_XCB
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        m_connection = x11 ? x11->connection() : nullptr;
        m_protocols = atom("WM_PROTOCOLS");
        m_deleteWindow = atom("WM_DELETE_WINDOW");
#endif
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
#ifdef FOLVANE_HAS_XCB
        if (type != "xcb_generic_event_t" || !message || !m_protocols || !m_deleteWindow || !m_owner.m_main)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (client->format != 32 || client->type != m_protocols || client->data.data32[0] != m_deleteWindow)
            return false;
        const QWidget* main = m_owner.m_main;
        if (!main->windowHandle() || client->window != xcb_window_t(main->winId()) || !m_owner.quitsFromHere())
            return false;
        m_owner.quitFromTheEventLoop();
        return true;
#else
        (void)type;
        (void)message;
        return false;
#endif
    }

private:
#ifdef FOLVANE_HAS_XCB
    uint32_t atom(const char* name) const
    {
        if (!m_connection)
            return 0;
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const uint32_t found = reply ? reply->atom : 0;
        std::free(reply);
        return found;
    }
    xcb_connection_t* m_connection = nullptr;
    uint32_t m_protocols = 0;
    uint32_t m_deleteWindow = 0;
#endif
    ModalQuit& m_owner;
};

ModalQuit::ModalQuit(QWidget* mainWindow, QKeySequence quitKeys, std::function<void()> quit)
    : QObject(mainWindow)
    , m_main(mainWindow)
    , m_quitKeys(std::move(quitKeys))
    , m_quit(std::move(quit))
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            m_closeBox = new CloseBox(*this);
            app->installNativeEventFilter(m_closeBox);
        }
    }
}

ModalQuit::~ModalQuit()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
        if (m_closeBox)
            app->removeNativeEventFilter(m_closeBox);
    }
    delete m_closeBox;
}

void ModalQuit::holdTheQuit(QWidget* window)
{
    if (window)
        window->setProperty(kHoldsTheQuit, true);
}

bool ModalQuit::quitsFromHere() const
{
    if (!m_main || !m_main->isVisible() || !m_quit)
        return false;
    // A menu open takes its keys; the quit's own question (about the
    // album's changes) decides that quit.
    if (QApplication::activePopupWidget() || (Answers::quitUnderWay() && Answers::openNow() > 0))
        return false;
    if (aWindowHoldsTheQuit())
        return false;
    // A box or a file dialog on show takes its Cancel, and the quit goes on.
    if (Answers::openNow() > 0)
        return true;
    return windowHolding(m_main) != nullptr;
}

bool ModalQuit::aWindowHoldsTheQuit()
{
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->property(kHoldsTheQuit).toBool())
            return true;
    return false;
}

bool ModalQuit::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || m_quitKeys.isEmpty()
        || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (QKeySequence(key->keyCombination()) != QKeySequence(m_quitKeys[0]))
        return false;
    // Only the keys typed into the window that holds the main window: one
    // of the main window's own, or a window beside it, has its shortcut.
    if (static_cast<QWidget*>(watched)->window() != QApplication::activeModalWidget() || !quitsFromHere())
        return false;
    // Every key press is first offered as a shortcut override: the quit is
    // asked there, and the press that follows goes nowhere.
    if (type == QEvent::ShortcutOverride)
        quitFromTheEventLoop();
    key->accept();
    return true;
}

void ModalQuit::quitFromTheDesktop()
{
    quitFromTheEventLoop();
}

void ModalQuit::quitFromTheEventLoop()
{
    if (m_quitAsked)
        return;
    m_quitAsked = true;
    // The boxes and dialogs on show take their Cancel, innermost first, and
    // the quit comes once each has returned to what asked it: from the
    // event loop the work beneath them runs in, never inside a box that is
    // going. Meanwhile the quit has begun: a notice the answers bring (work
    // that stopped, a drop's report) is kept for a quit that is refused,
    // and a box asked on the way out goes as the others did.
    const bool boxesOnShow = Answers::openNow() > 0;
    if (boxesOnShow) {
        Answers::quitBegins();
        Answers::withdrawAll();
    }
    auto* poll = new QTimer(this);
    poll->setInterval(boxesOnShow || aWindowHoldsTheQuit() ? 5 : 0);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        if (Answers::openNow() > 0) {
            Answers::withdrawAll();
            return;
        }
        // The save sheet writing the album: the quit comes once it is whole.
        if (aWindowHoldsTheQuit())
            return;
        poll->deleteLater();
        m_quitAsked = false;
        if (m_quit)
            m_quit();
    });
    poll->start();
}
