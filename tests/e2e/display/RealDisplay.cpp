#include "RealDisplay.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace RealDisplay {

bool present()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

namespace {
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::strlen(name), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return found;
}
// A client of the display's own, as a pager or a panel is: kept for the
// test's lifetime.
xcb_connection_t* otherClient()
{
    static xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    return connection && !xcb_connection_has_error(connection) ? connection : nullptr;
}

// The window the X server's keys go to is `window` or one inside it. Qt
// reports a window as focused as soon as it has asked the window manager
// to activate it (it takes its own request, which comes back to it, for the
// answer), while the server's focus moves only once the window manager has
// acted: a key typed in between goes where the focus still is, often to no
// window of the program at all.
bool serverFocusIsIn(xcb_window_t window)
{
    xcb_connection_t* connection = otherClient();
    if (!connection || window == XCB_NONE)
        return false;
    xcb_get_input_focus_reply_t* focusReply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    xcb_window_t focus = focusReply ? focusReply->focus : XCB_NONE;
    std::free(focusReply);
    while (focus != XCB_NONE && focus != XCB_INPUT_FOCUS_POINTER_ROOT) {
        if (focus == window)
            return true;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, focus), nullptr);
        if (!tree)
            return false;
        const xcb_window_t up = focus == tree->root ? XCB_NONE : tree->parent;
        std::free(tree);
        focus = up;
    }
    return false;
}

} // namespace

bool type(const QString& key)
{
    // Through the X server's test extension, to the window with the focus.
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key})
        == 0;
}

bool click(const QWidget* control)
{
    const QPoint middle = control->mapToGlobal(control->rect().center());
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                         QString::number(middle.x()), QString::number(middle.y()),
                                                         QStringLiteral("click"), QStringLiteral("1")})
        == 0;
}

bool buttonHeld(int button)
{
    xcb_connection_t* connection = otherClient();
    if (!connection || button < 1 || button > 5)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
    const bool held = reply && (reply->mask & (XCB_BUTTON_MASK_1 << (button - 1)));
    std::free(reply);
    return held;
}

void closeAsTheWindowManagerDoes(const QWidget* window)
{
    xcb_connection_t* connection = otherClient();
    if (!connection)
        return;
    // The window manager is asked, as a pager or its own close key asks it;
    // it sends the window its WM_DELETE_WINDOW.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = atom(connection, "_NET_CLOSE_WINDOW");
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2; // from a pager: the user's own request
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // Once the server has it: the window manager then answers at its pace.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

bool pointer(const QStringList& commands)
{
    QStringList arguments;
    for (const QString& command : commands)
        arguments << command.split(u' ', Qt::SkipEmptyParts);
    // Asked last, the pointer's place is answered only once the server has
    // acted on every command before it: xdotool may end with them still
    // unread, and a request of another client could overtake them.
    arguments << QStringLiteral("getmouselocation");
    QProcess xdotool;
    xdotool.setStandardOutputFile(QProcess::nullDevice());
    xdotool.start(QStringLiteral("xdotool"), arguments);
    return xdotool.waitForFinished(Patience::kMs) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

namespace {
// The marks that have come back to the program, as the window system
// delivers them: before Qt makes events of what came with them.
class MarksSeen : public QAbstractNativeEventFilter {
public:
    explicit MarksSeen(xcb_atom_t mark) : m_mark(mark) { qApp->installNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
            && reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom == m_mark)
            ++seen;
        return false;
    }
    int seen = 0;

private:
    xcb_atom_t m_mark;
};
} // namespace

bool inputTaken(const QWidget* window)
{
    xcb_connection_t* connection = otherClient();
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!connection || !handle)
        return false;
    static const xcb_atom_t mark = atom(connection, "_FOLVANE_INPUT_TAKEN");
    static MarksSeen marks(mark);
    const int target = marks.seen + 1;
    const quint32 value = quint32(target);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(handle->winId()), mark,
                        XCB_ATOM_CARDINAL, 32, 1, &value);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!waitFor([target] { return marks.seen >= target; }))
        return false;
    // The input that came before the mark was made events in the turn that
    // read the mark; they are delivered in the next.
    QApplication::processEvents();
    QApplication::processEvents();
    return true;
}

bool waitFor(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

bool hasTheKeyboard(const QWidget* window)
{
    const QWindow* handle = window && window->isVisible() ? window->windowHandle() : nullptr;
    return handle && handle->isExposed() && QGuiApplication::focusWindow() == handle
        && serverFocusIsIn(static_cast<xcb_window_t>(handle->winId()));
}

bool waitForTheKeyboard(const QWidget* window)
{
    return waitFor([window] { return hasTheKeyboard(window); });
}

} // namespace RealDisplay
