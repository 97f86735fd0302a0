#include "widgets/WindowTranslucency.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <cstdlib>

#ifdef FOLVANE_HAS_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace {

std::optional<bool>& fixedAnswer()
{
    static std::optional<bool> answer;
    return answer;
}

#ifdef FOLVANE_HAS_XCB
// A compositing manager announces itself by owning the selection
// "_NET_WM_CM_S<screen>" of the screen it composes.
bool x11CompositorRunning()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // The screen of the display Qt connected to (DISPLAY, as xcb_connect
    // reads it).
    int screen = 0;
    char* host = nullptr;
    int display = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host);

    const QByteArray name = QByteArrayLiteral("_NET_WM_CM_S") + QByteArray::number(screen);
    xcb_intern_atom_reply_t* atomReply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    if (!atomReply)
        return false;
    const xcb_atom_t atom = atomReply->atom;
    std::free(atomReply);
    if (atom == XCB_ATOM_NONE)
        return false; // no compositor has ever run on this server
    xcb_get_selection_owner_reply_t* ownerReply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom), nullptr);
    const bool owned = ownerReply && ownerReply->owner != XCB_WINDOW_NONE;
    std::free(ownerReply);
    return owned;
}
#endif

} // namespace

namespace WindowTranslucency {

bool supported()
{
    if (fixedAnswer())
        return *fixedAnswer();
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
#ifdef FOLVANE_HAS_XCB
        return x11CompositorRunning();
#else
        return false;
#endif
    }
    return platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("cocoa")
        || platform == QLatin1String("windows") || platform == QLatin1String("direct2d")
        || platform == QLatin1String("offscreen");
}

void overrideSupported(std::optional<bool> answer)
{
    fixedAnswer() = answer;
}

bool prepare(QWidget* window)
{
    const bool seeThrough = supported();
    window->setAttribute(Qt::WA_TranslucentBackground, seeThrough);
    return seeThrough;
}

QImage fitWindowToPicture(QWidget* window, const QImage& picture, const QColor& backdrop)
{
    if (window->testAttribute(Qt::WA_TranslucentBackground) || picture.isNull()) {
        window->clearMask();
        return picture;
    }
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(backdrop.rgb());
    {
        QPainter painter(&flat);
        QImage unscaled = picture;
        unscaled.setDevicePixelRatio(1.0);
        painter.drawImage(0, 0, unscaled);
    }
    flat.setDevicePixelRatio(picture.devicePixelRatio());

    // The outline in window points: the pixels at least half opaque.
    const double ratio = picture.devicePixelRatio() > 0 ? picture.devicePixelRatio() : 1.0;
    const QSize points(static_cast<int>(picture.width() / ratio), static_cast<int>(picture.height() / ratio));
    QImage alpha = picture.convertToFormat(QImage::Format_ARGB32);
    alpha.setDevicePixelRatio(1.0);
    if (alpha.size() != points)
        alpha = alpha.scaled(points, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage outline = alpha.createAlphaMask(Qt::MonoOnly | Qt::ThresholdAlphaDither);
    window->setMask(QRegion(QBitmap::fromImage(outline)));
    return flat;
}

} // namespace WindowTranslucency
