#include "mainwindow/ModalQuit.h"

#include "app/Answers.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef FOLVANE_HAS_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

namespace {

const char* const kWaitsFor = "folvaneQuitWaitsFor";

// The toolkit gives a blocked window no key and no close: `window` lies
// under the modal window on show (every other window, or the modal's own
// chain).
bool blockedByTheModal(const QWidget* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !window || window == modal)
        return false;
    if (modal->windowModality() == Qt::ApplicationModal)
        return true;
    for (const QWidget* w = modal->parentWidget(); w; w = w->parentWidget())
        if (w->window() == window)
            return true;
    return false;
}

// The window that holds `main` now (itself a window of the program's on
// top of it, modal to the whole program or to `main`'s chain), or null.
QWidget* windowHolding(const QWidget* main)
{
    return blockedByTheModal(main) ? QApplication::activeModalWidget() : nullptr;
}

} // namespace

// What the window system sends that the toolkit would lose: the window
// manager's close of the main window while a window holds it, and the quit
// keys typed into a window that has gone since (a command's window that
// closed as its work ended) or one a modal window blocks.
class ModalQuit::WindowSystem : public QAbstractNativeEventFilter {
public:
    explicit WindowSystem(ModalQuit& owner) : m_owner(owner)
    {
#ifdef FOLVANE_HAS_XCB
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        m_connection = x11 ? x11->connection() : nullptr;
        m_protocols = atom("WM_PROTOCOLS");
        m_deleteWindow = atom("WM_DELETE_WINDOW");
        learnTheQuitKeys();
#endif
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
#ifdef FOLVANE_HAS_XCB
        if (type != "xcb_generic_event_t" || !message || !m_owner.m_main)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_CLIENT_MESSAGE:
            return closeBox(reinterpret_cast<const xcb_client_message_event_t*>(event));
        case XCB_KEY_PRESS:
            return quitKeys(reinterpret_cast<const xcb_key_press_event_t*>(event));
        case XCB_MAPPING_NOTIFY:
            learnTheQuitKeys();
            return false;
        default:
            return false;
        }
#else
        (void)type;
        (void)message;
        return false;
#endif
    }

private:
#ifdef FOLVANE_HAS_XCB
    bool closeBox(const xcb_client_message_event_t* client)
    {
        if (!m_protocols || !m_deleteWindow || client->format != 32 || client->type != m_protocols
            || client->data.data32[0] != m_deleteWindow)
            return false;
        const QWidget* main = m_owner.m_main;
        if (!main->windowHandle() || client->window != xcb_window_t(main->winId()) || !m_owner.quitsFromHere())
            return false;
        m_owner.quitFromTheEventLoop();
        return true;
    }

    bool quitKeys(const xcb_key_press_event_t* press)
    {
        constexpr uint16_t kModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
        if (!m_keyCodes.contains(press->detail) || (press->state & kModifiers) != m_modifiers)
            return false;
        // Keys the toolkit delivers reach the quit through the shortcut, or
        // the event filter; it drops those of a window that went and of a
        // window a modal one blocks.
        QWindow* window = nullptr;
        for (QWindow* each : QGuiApplication::allWindows())
            if (each->handle() && xcb_window_t(each->winId()) == press->event)
                window = each;
        if (window) {
            QWidget* widget = QWidget::find(WId(press->event));
            if (!widget || !blockedByTheModal(widget->window()) || !m_owner.quitsFromHere())
                return false;
        } else if (!m_owner.quitReachable()) {
            return false;
        }
        m_owner.quitFromTheEventLoop();
        return true;
    }

    // The key codes that give the quit key (a character key) and the
    // modifiers it is pressed with.
    void learnTheQuitKeys()
    {
        m_keyCodes.clear();
        if (!m_connection || m_owner.m_quitKeys.isEmpty())
            return;
        const QKeyCombination keys = m_owner.m_quitKeys[0];
        const int key = int(keys.key());
        if (key < 0x20 || key > 0x7e)
            return;
        const Qt::KeyboardModifiers held = keys.keyboardModifiers();
        m_modifiers = (held & Qt::ShiftModifier ? XCB_MOD_MASK_SHIFT : 0)
            | (held & Qt::ControlModifier ? XCB_MOD_MASK_CONTROL : 0) | (held & Qt::AltModifier ? XCB_MOD_MASK_1 : 0)
            | (held & Qt::MetaModifier ? XCB_MOD_MASK_4 : 0);
        // A letter's key gives its small letter, and its capital shifted.
        const QSet<xcb_keysym_t> symbols{xcb_keysym_t(QChar(key).toLower().unicode()),
                                         xcb_keysym_t(QChar(key).toUpper().unicode())};
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        const int first = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, xcb_keycode_t(first), uint8_t(count)), nullptr);
        if (!reply)
            return;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int perCode = reply->keysyms_per_keycode;
        for (int code = 0; code < count; ++code)
            for (int i = 0; i < std::min(perCode, 2); ++i)
                if (symbols.contains(syms[code * perCode + i]))
                    m_keyCodes.insert(xcb_keycode_t(first + code));
        std::free(reply);
    }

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
    QSet<xcb_keycode_t> m_keyCodes;
    uint16_t m_modifiers = 0;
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
            m_windowSystem = new WindowSystem(*this);
            app->installNativeEventFilter(m_windowSystem);
        }
    }
}

ModalQuit::~ModalQuit()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
        if (m_windowSystem)
            app->removeNativeEventFilter(m_windowSystem);
    }
    delete m_windowSystem;
}

void ModalQuit::holdTheQuit(QWidget* window, const QString& waitsFor)
{
    if (window)
        window->setProperty(kWaitsFor, waitsFor);
}

bool ModalQuit::quitReachable() const
{
    if (!m_main || !m_main->isVisible() || !m_quit)
        return false;
    // A menu open takes its keys; the quit's own question (about the
    // album's changes) decides that quit.
    return !QApplication::activePopupWidget() && !(Answers::quitUnderWay() && Answers::openNow() > 0);
}

bool ModalQuit::quitsFromHere() const
{
    if (!quitReachable())
        return false;
    // A box or a file dialog on show takes its Cancel, and the quit goes
    // on; a window that keeps the quit waiting has it once it goes.
    if (Answers::openNow() > 0 || windowHoldingTheQuit())
        return true;
    return windowHolding(m_main) != nullptr;
}

QWidget* ModalQuit::windowHoldingTheQuit()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->property(kWaitsFor).isValid())
            return window;
    return nullptr;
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
    // While a window holds the main window no window of the program has the
    // main window's shortcut: the keys typed into any of them (the window on
    // top, one beside it, the quit's wait window) quit from here.
    if (!quitsFromHere())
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
    struct Waiting {
        std::unique_ptr<QObject> window;
        bool shown = false;
        bool takenBack = false;
    };
    auto waiting = std::make_shared<Waiting>();
    auto* poll = new QTimer(this);
    poll->setInterval(boxesOnShow || windowHoldingTheQuit() ? 5 : 0);
    connect(poll, &QTimer::timeout, this, [this, poll, waiting] {
        const auto over = [&] {
            waiting->window.reset();
            poll->deleteLater();
            m_quitAsked = false;
        };
        // Don't Quit: the window that held the quit goes on to its end, and
        // the program with it.
        if (waiting->takenBack) {
            over();
            return;
        }
        if (Answers::openNow() > 0) {
            Answers::withdrawAll();
            return;
        }
        // The save sheet writing the album and sending its spreads: the
        // write is never cut, and the quit comes once it is whole.
        if (QWidget* holding = windowHoldingTheQuit()) {
            if (!waiting->shown && m_waitShown) {
                waiting->shown = true;
                waiting->window = m_waitShown(holding->property(kWaitsFor).toString(),
                                              [waiting] { waiting->takenBack = true; });
            }
            return;
        }
        over();
        if (m_quit)
            m_quit();
    });
    poll->start();
}
