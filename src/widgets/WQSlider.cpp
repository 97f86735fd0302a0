#include "widgets/WQSlider.h"

#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

const int railHeight = 5;

QImage railPicture(int width, const QColor& background)
{
    static const QColor shades[railHeight] = {
        QColor(204, 204, 204), QColor(208, 208, 208), QColor(221, 221, 221),
        QColor(240, 240, 240), QColor(255, 255, 255)};
    QImage rail(width, railHeight, QImage::Format_ARGB32_Premultiplied);
    rail.fill(background);
    QPainter g(&rail);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    // Each shade starts one row lower and runs to the bottom, so the rows
    // go from grey at the top to white at the bottom, with rounded ends.
    for (int k = 0; k < railHeight; ++k) {
        g.setBrush(shades[k]);
        g.drawRoundedRect(QRectF(0, k, width, railHeight - k), 1.5, 1.5, Qt::AbsoluteSize);
    }
    return rail;
}

} // namespace

WQSlider::WQSlider(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

void WQSlider::setValue(double value)
{
    if (std::isnan(value))
        return;
    if (value > static_cast<double>(max))
        value = static_cast<double>(max);
    if (value < 0)
        value = 0;
    if (value < static_cast<double>(min))
        value = static_cast<double>(min);
    if (!AllowDecimals)
        value = std::round(value);
    mvalue = value;
    update();
    if (FireChangedEvent && liveUpdate)
        emit ValueChanged();
}

double WQSlider::Percentage() const
{
    const qint64 span = max - min;
    if (span == 0)
        return 0;
    return (mvalue - static_cast<double>(min)) / static_cast<double>(span);
}

bool WQSlider::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish) {
        usableWidth = width() - 15;
        railTopPosition = std::lround((height() - railHeight) / 2.0);
    }
    return handled;
}

void WQSlider::enterEvent(QEnterEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void WQSlider::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    setFocus(Qt::MouseFocusReason);
    tracking = !(MouseDown && MouseDown());
    if (tracking)
        LastX = static_cast<qint64>(event->position().x());
}

void WQSlider::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!tracking || !(event->buttons() & Qt::LeftButton))
        return;
    const qint64 x = static_cast<qint64>(event->position().x());
    // A slider too narrow to move has no place to map the pointer to.
    if (x == LastX || usableWidth <= 0)
        return;
    const double span = static_cast<double>(max - min);
    setValue(static_cast<double>(min) + (static_cast<double>(x - 7) / static_cast<double>(usableWidth)) * span);
}

void WQSlider::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!tracking)
        return;
    tracking = false;
    emit MouseUp();
    emit finishedChanging();
}

void WQSlider::paintEvent(QPaintEvent*)
{
    // Nothing at all while an output job runs.
    const std::atomic<bool>* outputRunning = widgetEnvironment().zeelATronEntireProcessList;
    if (outputRunning && outputRunning->load())
        return;
    QPainter g(this);
    const QColor background = OverRideBGcolor ? BGColorOverride : widgetTheme().dayModeBackgroundLight;
    const int w = width();
    const int h = height();
    g.fillRect(0, 0, w, h, background);
    if (w < 1)
        return;
    const QImage rail = railPicture(w, background);
    railTopPosition = std::lround((h - railHeight) / 2.0);
    g.drawImage(QRect(0, static_cast<int>(railTopPosition), w, railHeight), rail);

    const int knobX = static_cast<int>(static_cast<double>(usableWidth) * Percentage());
    QString name = QStringLiteral("knob");
    if (joinedTop)
        name = QStringLiteral("knobtop");
    else if (joinedBottom)
        name = QStringLiteral("knobbottom");
    const QImage knob = PictureResources::picture(name);
    if (knob.isNull())
        return;
    int y = 0;
    if (joinedTop)
        y = h - knob.height();
    else if (!joinedBottom)
        y = static_cast<int>(std::lround((h - knob.height()) / 2.0));
    if (widgetDensity() == 2) {
        const QImage knobx2 = PictureResources::picture(name + QStringLiteral("x2"));
        if (knobx2.isNull())
            return;
        g.drawImage(QRect(knobX, y, knobx2.width() / 2, knobx2.height() / 2), knobx2);
    } else {
        g.drawImage(QRect(knobX, y, knob.width(), knob.height()), knob);
    }
}
