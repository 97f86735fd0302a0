#include "widgets/ZSScrollBar.h"

#include "widgets/WidgetEnvironment.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// Pointer positions are whole points, cut toward zero.
qint64 whole(double coordinate)
{
    return static_cast<qint64>(coordinate);
}
} // namespace

ZSScrollBar::ZSScrollBar(QWidget* parent)
    : QWidget(parent)
{
}

void ZSScrollBar::setMaximum(qint64 maximum)
{
    if (maximum == mMaximum)
        return;
    mMaximum = maximum;
    drawKnobPicture();
    // Painted with the window: a strip filling as photos come changes its
    // length many times between two paints.
    update();
}

void ZSScrollBar::setValue(qint64 value)
{
    if (value < Minimum)
        value = Minimum;
    if (value > mMaximum)
        value = mMaximum;
    mValue = value;
    if (LiveScroll)
        emit ValueChanged(value);
    update();
}

void ZSScrollBar::drawKnobPicture()
{
    const double length = horizontal ? width() : height();
    const double thickness = horizontal ? height() : width();
    // Without a range to move through, or without room, there is no knob:
    // the proportion would divide by nothing.
    if (range() <= 0 || length <= 0 || length + range() <= 0 || thickness - 4 <= 0) {
        knobPicture = QImage();
        return;
    }
    const double knobLength = std::max(9.0, std::trunc(length * length / (length + range())));
    const double knobThickness = thickness - 4;
    const double retina = widgetRetina();
    const double knobWidth = horizontal ? knobLength : knobThickness;
    const double knobHeight = horizontal ? knobThickness : knobLength;
    const int pixelWidth = static_cast<int>(knobWidth * retina);
    const int pixelHeight = static_cast<int>(knobHeight * retina);
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        knobPicture = QImage();
        return;
    }
    QImage picture(pixelWidth, pixelHeight, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return; // could not be made: the previous knob stays in use
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(CustomKnobColor ? KnobColor : widgetTheme().vqbrandcolor);
    const double arc = static_cast<int>(9 * retina);
    g.drawRoundedRect(QRectF(0, 0, pixelWidth, pixelHeight), arc / 2, arc / 2, Qt::AbsoluteSize);
    g.end();
    knobPicture = picture;
}

void ZSScrollBar::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    horizontal = height() < width();
    if (knobPicture.isNull() || height() != lastHeight)
        drawKnobPicture();
    QColor track = hovered ? BackgroundColorHover : BackgroundColorResting;
    if (transparentBG)
        track.setAlpha(0);
    g.fillRect(0, 0, width(), height(), track);
    placeKnob(&g);
}

void ZSScrollBar::placeKnob(QPainter* g)
{
    lastHeight = height();
    const double length = horizontal ? width() : height();
    const double thickness = horizontal ? height() : width();
    if (knobPicture.isNull()) {
        // No knob to show or to hit: an empty rectangle at the start.
        availableRailSize = 0;
        knobLeft = knobRight = horizontal ? 3 : 0;
        knobTop = knobBottom = horizontal ? 0 : 3;
        return;
    }
    const double retina = widgetRetina();
    const double pictureWidth = knobPicture.width() / retina;
    const double pictureHeight = knobPicture.height() / retina;
    const double kL = horizontal ? pictureWidth : pictureHeight;
    const double kT = horizontal ? pictureHeight : pictureWidth;
    const double fraction = static_cast<double>(mValue - Minimum) / static_cast<double>(range());
    availableRailSize = static_cast<qint64>(length - kL - 6);
    const qint64 along = static_cast<qint64>(3 + availableRailSize * fraction);
    const qint64 across = static_cast<qint64>((thickness - kT) / 2);
    const qint64 x = horizontal ? along : across;
    const qint64 y = horizontal ? across : along;
    if (kL < length) {
        g->drawImage(QRect(x, y, static_cast<int>(pictureWidth), static_cast<int>(pictureHeight)),
                     knobPicture);
    }
    knobLeft = x;
    knobTop = y;
    knobRight = static_cast<qint64>(pictureWidth + x);
    knobBottom = static_cast<qint64>(pictureHeight + y);
}

void ZSScrollBar::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const qint64 x = whole(event->position().x());
    const qint64 y = whole(event->position().y());
    mouseDownX = x;
    mouseDownY = y;
    if (knobLeft < x && x < knobRight && knobTop < y && y < knobBottom) {
        hitKnob = true;
        return;
    }
    hitKnob = false;
    const bool forward = horizontal ? x > knobLeft : y > knobTop;
    setValue(forward ? mValue + PageStep : mValue - PageStep);
    update();
    emit ValueChanged(mValue);
}

void ZSScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!hitKnob)
        return;
    const qint64 x = whole(event->position().x());
    const qint64 y = whole(event->position().y());
    if (x == mouseDownX && y == mouseDownY)
        return;
    const double length = horizontal ? width() : height();
    if (length <= 0)
        return;
    const double along = horizontal ? x : y;
    setValue(static_cast<qint64>(along / length * static_cast<double>(mMaximum)));
    update();
    if (LiveScroll)
        emit ValueChanged(mValue);
}

void ZSScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    hitKnob = false;
    mouseDownX = -1;
    mouseDownY = -1;
    emit ValueChanged(mValue);
}

void ZSScrollBar::enterEvent(QEnterEvent*)
{
    if (mMaximum == 0)
        return;
    hovered = true;
    update();
}

void ZSScrollBar::leaveEvent(QEvent*)
{
    hovered = false;
    update();
}

void ZSScrollBar::wheelEvent(QWheelEvent* event)
{
    // One notch of the wheel (120) is one step; a step toward the end of the
    // content counts positive.
    const double deltaX = -event->angleDelta().x() / 120.0;
    const double deltaY = -event->angleDelta().y() / 120.0;
    if (horizontal)
        setValue(mValue - static_cast<qint64>(10 * deltaX));
    else
        setValue(mValue + static_cast<qint64>(10 * deltaY));
    event->ignore();
}
