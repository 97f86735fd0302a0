#include "widgets/controls/WQSliderDouble.h"

#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// The shaded groove: five rounded rectangles, each starting one row lower,
// so row k ends in the k-th colour.
QImage railPicture(int width, const QColor& background)
{
    static const QColor rows[] = {QColor(0xCC, 0xCC, 0xCC), QColor(0xD0, 0xD0, 0xD0), QColor(0xDD, 0xDD, 0xDD),
                                  QColor(0xF0, 0xF0, 0xF0), QColor(0xFF, 0xFF, 0xFF)};
    QImage rail(width, 5, QImage::Format_ARGB32_Premultiplied);
    rail.fill(background);
    QPainter g(&rail);
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    for (int k = 0; k < 5; ++k) {
        g.setBrush(rows[k]);
        g.drawRoundedRect(QRectF(0, k, width, 5 - k), 1.5, 1.5);
    }
    return rail;
}

// One half of the knob at (x, y): the double-resolution picture at half its
// pixel size on a 2x display, else the standard one at its own size.
bool drawKnobHalf(QPainter& g, const QString& name, int x, int y)
{
    if (widgetDensity() == 2) {
        const QImage picture = PictureResources::picture(name + QStringLiteral("x2"));
        if (picture.isNull())
            return false;
        g.drawImage(QRect(x, y, picture.width() / 2, picture.height() / 2), picture);
        return true;
    }
    const QImage picture = PictureResources::picture(name);
    if (picture.isNull())
        return false;
    g.drawImage(x, y, picture);
    return true;
}

} // namespace

WQSliderDouble::WQSliderDouble(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(false);
}

void WQSliderDouble::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        usableWidth = width() - 15;
    }
}

void WQSliderDouble::setValue(double v)
{
    if (std::isnan(v))
        return;
    if (v > max)
        v = static_cast<double>(max);
    if (v < 0)
        v = 0;
    if (v < min)
        v = static_cast<double>(min);
    if (!AllowDecimals)
        v = std::round(v);
    mvalue = v;
    repaint();
    if (FireChangedEvent)
        emit ValueChanged();
}

double WQSliderDouble::Percentage() const
{
    if (max == min)
        return 0;
    return (mvalue - static_cast<double>(min)) / static_cast<double>(max - min);
}

void WQSliderDouble::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setCursor(Qt::ArrowCursor);
    originalValue = static_cast<qint64>(mvalue);
}

void WQSliderDouble::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    setFocus(Qt::MouseFocusReason);
    if (MouseDown && MouseDown()) {
        m_tracking = false;
        return;
    }
    LastX = static_cast<qint64>(event->position().x());
    m_tracking = true;
}

void WQSliderDouble::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return;
    const qint64 x = static_cast<qint64>(event->position().x());
    if (x == LastX)
        return;
    // A control too narrow to move the knob changes nothing.
    if (usableWidth <= 0)
        return;
    setValue(static_cast<double>(min)
             + (static_cast<double>(x - 7) / static_cast<double>(usableWidth)) * static_cast<double>(max - min));
}

void WQSliderDouble::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_tracking)
        return;
    m_tracking = false;
    emit finishedChanging();
    emit MouseUp();
}

void WQSliderDouble::paintEvent(QPaintEvent*)
{
    // Nothing at all is drawn while an output job renders.
    const std::atomic<bool>* outputRunning = widgetEnvironment().zeelATronEntireProcessList;
    if (outputRunning && outputRunning->load())
        return;
    QPainter g(this);
    const QColor background = OverrideBGColor ? BGColorOverRide : widgetTheme().dayModeBackgroundLight;
    g.fillRect(rect(), background);
    const int W = width();
    if (W < 1)
        return;
    const QImage rail = railPicture(W, background);
    const int railX = (W - rail.width()) / 2;
    g.drawImage(railX, static_cast<int>(rail1Top), rail);
    g.drawImage(railX, static_cast<int>(rail2Top), rail);

    const QImage top = PictureResources::picture(QStringLiteral("knobtop"));
    const QImage bottom = PictureResources::picture(QStringLiteral("knobbottom"));
    if (top.isNull() || bottom.isNull())
        return; // no knob this time; the rails stay
    const int knobX = static_cast<int>(static_cast<double>(usableWidth) * Percentage());
    int knobY = (height() - top.height() - bottom.height()) / 2;
    if (!drawKnobHalf(g, QStringLiteral("knobtop"), knobX, knobY))
        return;
    knobY += top.height();
    drawKnobHalf(g, QStringLiteral("knobbottom"), knobX, knobY);
}
