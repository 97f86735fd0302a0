#include "widgets/controls/ZSProgressBar.h"

#include "widgets/WidgetEnvironment.h"

#include <QPainter>

namespace {
constexpr int kTrackHeight = 8;
constexpr double kCornerRadius = 3; // corners 6 points across
} // namespace

ZSProgressBar::ZSProgressBar(QWidget* parent)
    : QWidget(parent)
{
}

void ZSProgressBar::setValue(qint64 value)
{
    mvalue = value;
    repaint();
}

int ZSProgressBar::barWidth(int width) const
{
    // A zero maximum has no share to show.
    if (Maximum == 0)
        return 0;
    return static_cast<int>(static_cast<double>(mvalue) / static_cast<double>(Maximum) * width);
}

void ZSProgressBar::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const int W = width();
    const int H = height();
    if (overRideBackgroundColor)
        g.fillRect(0, 0, W, H, BGColorForStupidWindoze);
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    const int top = static_cast<int>((H - kTrackHeight) / 2.0);
    g.setBrush(widgetTheme().dayModeBackgroundLight);
    g.drawRoundedRect(QRectF(0, top, W, kTrackHeight), kCornerRadius, kCornerRadius);
    const int bar = barWidth(W);
    if (bar > 0) {
        g.setBrush(widgetTheme().vqbrandcolor);
        g.drawRoundedRect(QRectF(0, top, bar, kTrackHeight), kCornerRadius, kCornerRadius);
    }
}
