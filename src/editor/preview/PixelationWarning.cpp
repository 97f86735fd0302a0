#include "editor/preview/PixelationWarning.h"

#include "editor/preview/PreviewBasics.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WindowTranslucency.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace EditorPreview {

namespace {
const QColor kBubbleGrey(199, 199, 199, 238);
}

QImage pixelationBubblePicture(const QString& message, double S, int fontSizeRegular)
{
    const int W = cut(300 * S), H = cut(70 * S), M = cut(10 * S), arc = cut(10 * S), T = cut(15 * S);

    QImage body(W, H, QImage::Format_ARGB32_Premultiplied);
    body.fill(Qt::transparent);
    QPainter g(&body);
    // Measured in the drawing context's default font, before the text size
    // is set.
    const QFontMetrics defaultMetrics(g.font());
    const int tw = defaultMetrics.horizontalAdvance(message);
    const int bw = cut((tw + M) * S);
    const int th = defaultMetrics.boundingRect(QRect(0, 0, std::max(bw, 1), 100000), Qt::TextWordWrap, message).height();
    const int bh = cut(2 * th * S);

    g.setPen(Qt::NoPen);
    g.setBrush(kBubbleGrey);
    g.drawRoundedRect(QRect(0, 0, bw, bh), arc / 2.0, arc / 2.0);

    QFont font = g.font();
    font.setBold(false);
    font.setPixelSize(std::max(1, cut(fontSizeRegular * S)));
    g.setFont(font);
    g.setPen(Qt::black);
    g.drawText(M, cut(0.65 * bh), message);
    g.end();

    QImage popup(W, H + T, QImage::Format_ARGB32_Premultiplied);
    popup.fill(Qt::transparent);
    QPainter p(&popup);
    p.drawImage(0, T, body);
    p.setPen(Qt::NoPen);
    p.setBrush(kBubbleGrey);
    p.drawPolygon(QPolygon({QPoint(T, 0), QPoint(cut(1.5 * T), T), QPoint(cut(0.5 * T), T)}));
    return popup;
}

PixelationWarningWindow::PixelationWarningWindow(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // See-through only where the desktop composes windows; elsewhere the
    // bubble is drawn opaque and the window cut to its outline.
    WindowTranslucency::prepare(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PixelationWarningWindow::setPicture(const QImage& picture)
{
    m_picture = WindowTranslucency::fitWindowToPicture(this, picture, widgetTheme().dayModeBackgroundLight);
    update();
}

void PixelationWarningWindow::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(rect(), m_picture);
}

void showPixelationWarning(QWidget*& window, bool& flag, QWidget* owner, const QString& message,
                           QPoint pointerOnScreen, int warningIconWidth, double S, int fontSizeRegular)
{
    if (window && window->isVisible()) {
        flag = true;
        return;
    }
    QImage picture = pixelationBubblePicture(message, S, fontSizeRegular);
    picture.setDevicePixelRatio(S > 0 ? S : 1.0);
    auto* fresh = new PixelationWarningWindow(owner);
    fresh->setGeometry(pointerOnScreen.x() - warningIconWidth, pointerOnScreen.y(), cut(picture.width() / S),
                       cut(picture.height() / S));
    fresh->setPicture(picture);
    if (window)
        window->deleteLater();
    window = fresh;
    window->show();
    flag = true;
}

void hidePixelationWarningUnlessShown(QWidget* window, bool flag)
{
    if (!flag && window)
        window->hide();
}

} // namespace EditorPreview
