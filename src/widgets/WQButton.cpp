#include "widgets/WQButton.h"

#include "widgets/WidgetEnvironment.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {

struct FaceColours {
    QColor ring;
    QColor face;
    QColor caption;
};

FaceColours coloursOf(int face)
{
    switch (face) {
    case 1: // hover
        return {QColor(0x66, 0x66, 0x66), QColor(0x55, 0x55, 0x55), QColor(0xFF, 0xFF, 0xFF)};
    case 2: // down
        return {QColor(0x66, 0x66, 0x66), QColor(0x22, 0x22, 0x22), QColor(0xAA, 0xAA, 0xAA)};
    default: // up
        return {QColor(0x88, 0x88, 0x88), QColor(0x66, 0x66, 0x66), QColor(0xDD, 0xDD, 0xDD)};
    }
}

// Corner arcs are given as the width and height of the corner's ellipse.
void fillRoundRect(QPainter& g, int x, int y, int w, int h, int arc, const QColor& colour)
{
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    g.drawRoundedRect(QRectF(x, y, w, h), arc / 2.0, arc / 2.0, Qt::AbsoluteSize);
}

} // namespace

WQButton::WQButton(QWidget* parent)
    : ButtonStateMachine(parent)
{
}

void WQButton::setCaption(const QString& caption)
{
    mCaption = caption;
    DrawButton(true);
    update();
}

void WQButton::setSmall(bool small)
{
    msmall = small;
    DrawButton(true);
}

void WQButton::setBGColorForStupidWindoze(const QColor& color)
{
    mBGColorForStupidWindoze = color;
    DrawButton(true);
    update();
}

void WQButton::setIconBGColorUp(const QColor& color)
{
    miconBGColorUp = color;
    DrawButton(true);
}

void WQButton::setIconBGColorHover(const QColor& color)
{
    miconBGColorHover = color;
    BufferedHover = DrawHover();
}

void WQButton::setIconBGColorDown(const QColor& color)
{
    miconBGColorDown = color;
    BufferedDown = DrawDown();
}

void WQButton::forcerefresh()
{
    BufferedUp = QImage();
    BufferedHover = QImage();
    BufferedDown = QImage();
    DrawButton(true);
    repaint();
}

void WQButton::setAllIconBG(const QColor& color)
{
    setIconBGColorDown(color);
    setIconBGColorHover(color);
    setIconBGColorUp(color);
    DrawButton(true);
    update();
}

int WQButton::density() const
{
    return widgetDensity();
}

const QImage& WQButton::currentIcon() const
{
    return density() == 2 ? iconPicturex2 : iconPicture;
}

QImage WQButton::newFacePicture() const
{
    const int s = density();
    QImage picture(s * width(), s * height(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

void WQButton::DrawButton(bool discard)
{
    if (width() == 0 || height() == 0)
        return;
    if (discard) {
        BufferedUp = QImage();
        BufferedHover = QImage();
        BufferedDown = QImage();
    }
    if (state().isEmpty())
        setState(QStringLiteral("Up"));
    arcSize = 5;
    if (ButtonType == 1) {
        BufferedUp = currentIcon();
    } else {
        BufferedUp = newFacePicture();
        if (!drawFace(BufferedUp, Face::Up))
            return;
    }
    BufferedDown = DrawDown();
    BufferedHover = DrawHover();
}

QImage WQButton::DrawDown()
{
    if (width() == 0 || height() == 0)
        return {};
    if (ButtonType == 1)
        return currentIcon();
    QImage picture = newFacePicture();
    return drawFace(picture, Face::Down) ? picture : QImage();
}

QImage WQButton::DrawHover()
{
    if (width() == 0 || height() == 0)
        return {};
    if (ButtonType == 1)
        return currentIcon();
    QImage picture = newFacePicture();
    return drawFace(picture, Face::Hover) ? picture : QImage();
}

bool WQButton::drawFace(QImage& picture, Face face) const
{
    if (ButtonType == 2) {
        const QColor ground = face == Face::Up ? miconBGColorUp
            : face == Face::Hover              ? miconBGColorHover
                                               : miconBGColorDown;
        picture.fill(ground);
        const QImage& icon = currentIcon();
        if (icon.isNull())
            return false;
        QPainter g(&picture);
        g.drawImage(QRect(0, 0, picture.width(), picture.height()), icon);
        return true;
    }
    if (ButtonType == 3)
        drawCaptionFace(picture, face);
    return true;
}

void WQButton::drawCaptionFace(QImage& picture, Face face) const
{
    const int s = density();
    const int pw = picture.width();
    const int ph = picture.height();
    const int a = arcSize;
    const FaceColours colours = coloursOf(static_cast<int>(face));

    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.fillRect(0, 0, pw, ph, mBGColorForStupidWindoze);
    fillRoundRect(g, 0, 0, pw, ph, a + 2, QColor(0x11, 0x11, 0x11));
    fillRoundRect(g, 1, 1, pw - 2, s == 2 ? ph - 3 : ph - 2, a, colours.ring);
    fillRoundRect(g, 2, 2, pw - 4, ph - 4, a, colours.face);

    const int size = s == 2 ? (msmall ? 18 : 22) : (msmall ? 11 : 14);
    const int d = msmall ? -2 : -1;
    const QFont font = themeFont(size);
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(mCaption);
    const int x = static_cast<int>((pw - w) / 2.0);
    const double wrapWidth = 2.0 * width();
    const double h = metrics.boundingRect(QRectF(0, 0, wrapWidth, 1e6), Qt::TextWordWrap, mCaption).height();
    const double t = metrics.ascent();
    const int y = static_cast<int>(t + (ph - h) / 2.0 + 1) + d;
    g.setFont(font);
    g.setPen(colours.caption);
    g.drawText(QPointF(x, y), mCaption);
}

bool WQButton::event(QEvent* event)
{
    const bool handled = ButtonStateMachine::event(event);
    if (event->type() == QEvent::Polish) {
        setWidgetRetina(devicePixelRatioF());
        DrawButton(true);
    }
    return handled;
}

void WQButton::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.fillRect(0, 0, width(), height(), mBGColorForStupidWindoze);
    const QString current = state();
    const QImage* face = nullptr;
    if (isState(current, "up"))
        face = &BufferedUp;
    else if (isState(current, "hover"))
        face = &BufferedHover;
    else if (isState(current, "down"))
        face = &BufferedDown;
    if (face && !face->isNull())
        g.drawImage(QRect(0, 0, width(), height()), *face, face->rect());
}
