#include "app/FirstRunTips.h"

#include "app/SettingsSource.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QStringList>
#include <cmath>

namespace Globals {

std::optional<qint64> firstRunTipsAfterRecording(const QString& storedValue, FirstRunTip tip)
{
    const qint64 bit = qint64(1) << static_cast<int>(tip);
    bool ok = false;
    qint64 stored = storedValue.trimmed().toLongLong(&ok);
    if (!ok)
        stored = 0;
    if ((stored & bit) == bit)
        return std::nullopt;
    return stored + bit;
}

FirstRunTipText firstRunTipText(FirstRunTip tip)
{
    const QString swapBody = QStringLiteral("You can double click on an image in the collage, then drag it to swap.  Easy peasy.");
    switch (tip) {
    case FirstRunTip::SwapImagesDrag:
        return {QStringLiteral("If you want to swap images..."), swapBody, QStringLiteral("WN"), {}};
    case FirstRunTip::SwapImagesMixItUp:
        return {QStringLiteral("If you want to swap images..."), swapBody, QStringLiteral("SW"), {}};
    case FirstRunTip::MixItUpSpacebar:
        return {QStringLiteral("Mix it Up at warp speed"),
                QStringLiteral("Try using the [spacebar] key to Mix it Up!, it'll change how you do things."),
                QStringLiteral("SW"), QStringLiteral("Full shortcut list here")};
    case FirstRunTip::CropSquareShortcut:
        return {QStringLiteral("There's a faster way ;-)"),
                QStringLiteral("On the main window, simply type 's' to convert all images in the collage to squares."),
                QStringLiteral("NW"), QStringLiteral("More shortcuts here...")};
    case FirstRunTip::SpreadNavigator:
        return {QStringLiteral("Spread Navigator"),
                QStringLiteral("This is your spread navigator! Drag and drop to rearrange the spreads. Click on a spread to go to the spread."),
                QStringLiteral("NW"), {}};
    case FirstRunTip::ZeelOptionsCog:
        return {QStringLiteral("Cog Icon"),
                QStringLiteral("Zeel as spreads, pages, first and last as pages with the rest as spreads, this spread or the whole album."),
                QStringLiteral("SE"), {}};
    case FirstRunTip::BackgroundColourDefaults:
        return {QStringLiteral("Background Colour"),
                QStringLiteral("If you'd like to change the background colour of all spreads go to Settings > Design Default Options"),
                QStringLiteral("NE"), {}};
    case FirstRunTip::ToolsIcon:
        return {QStringLiteral("Tools Icon"), QStringLiteral("Get artistic and add text, color blocks etc."), QStringLiteral("NE"), {}};
    case FirstRunTip::SpreadBackgroundImage:
        return {QStringLiteral("Spread Background Image?"),
                QStringLiteral("If you are looking to layer images on top of a background image, you can use the Spread Background Color tool."),
                QStringLiteral("NE"), {}};
    default:
        return {};
    }
}

QString keyboardShortcutsUrl()
{
    QString site = SettingsSource::instance().value(QStringLiteral("websiteAddress"));
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site + QStringLiteral("/support/keyboard-shortcuts-in-folvane/");
}

namespace {
int px(double points, double retina) { return static_cast<int>(std::trunc(points * retina)); }
int pt(double pixels, double retina) { return static_cast<int>(std::trunc(pixels / retina)); }
} // namespace

TipBubble composeTipBubble(const QPoint& at, const QString& heading, const QString& body, const QString& arrowCode,
                           const QString& linkText, const QString& url, double retina, const QImage& okPicture)
{
    const int W = px(200, retina), H = px(100, retina), d = px(10, retina), arc = px(10, retina);
    const double A = 25 * retina;
    const QColor bubbleColour(199, 199, 199, 255 - 17);

    QImage bubble(W, H, QImage::Format_ARGB32_Premultiplied);
    bubble.fill(Qt::transparent);
    const int okW = okPicture.width(), okH = okPicture.height();
    const int okX = W - okW - d;
    const int okY = static_cast<int>(std::trunc(H - d - okH + 2 * retina));
    int linkH = 0, linkW = 0, linkX = 0, linkBaseline = 0;
    const bool hasLink = !linkText.isEmpty() && !url.isEmpty();
    {
        QPainter p(&bubble);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(0, 0, W, H), arc / 2.0, arc / 2.0);
        p.fillPath(rounded, bubbleColour);

        QFont font = p.font();
        font.setPixelSize(std::max(1, px(13, retina)));
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(d, px(18, retina)), heading);

        font.setBold(false);
        font.setPixelSize(std::max(1, px(11, retina)));
        p.setFont(font);
        const QFontMetrics bodyMetrics(font);
        const int bodyTop = px(32, retina) - bodyMetrics.ascent();
        p.drawText(QRect(d, bodyTop, W - 2 * d, H - bodyTop), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, body);

        p.drawImage(okX, okY, okPicture);

        if (hasLink) {
            font.setPixelSize(std::max(1, px(10, retina)));
            p.setFont(font);
            const QFontMetrics linkMetrics(font);
            const QRect wrapped = linkMetrics.boundingRect(QRect(0, 0, W, H), Qt::TextWordWrap, linkText);
            linkH = wrapped.height();
            linkW = wrapped.width();
            linkX = d;
            linkBaseline = static_cast<int>(std::trunc((H - d) - (okH - linkH) / 2.0));
            p.setPen(Qt::white);
            p.drawText(QPoint(linkX, linkBaseline), linkText);
        }
    }

    const QString code = QStringList{"NW", "NE", "EN", "ES", "SE", "SW", "WS", "WN"}.contains(arrowCode)
        ? arrowCode : QStringLiteral("NW");
    const bool vertical = code.startsWith(QLatin1Char('N')) || code.startsWith(QLatin1Char('S'));
    const int finalW = vertical ? W : W + static_cast<int>(A);
    const int finalH = vertical ? H + static_cast<int>(A) : H;
    QPointF tip, base1, base2, offset;
    if (code == QLatin1String("NW")) { tip = {A, 0}; base1 = {1.5 * A, A}; base2 = {0.5 * A, A}; offset = {0, A}; }
    else if (code == QLatin1String("NE")) { tip = {W - A, 0}; base1 = {W - 1.5 * A, A}; base2 = {W - 0.5 * A, A}; offset = {0, A}; }
    else if (code == QLatin1String("EN")) { tip = {W + A, A}; base1 = {double(W), 1.5 * A}; base2 = {double(W), 0.5 * A}; offset = {0, 0}; }
    else if (code == QLatin1String("ES")) { tip = {W + A, H - A}; base1 = {double(W), H - 1.5 * A}; base2 = {double(W), H - 0.5 * A}; offset = {0, 0}; }
    else if (code == QLatin1String("SE")) { tip = {W - A, H + A}; base1 = {W - 1.5 * A, double(H)}; base2 = {W - 0.5 * A, double(H)}; offset = {0, 0}; }
    else if (code == QLatin1String("SW")) { tip = {A, H + A}; base1 = {1.5 * A, double(H)}; base2 = {0.5 * A, double(H)}; offset = {0, 0}; }
    else if (code == QLatin1String("WS")) { tip = {0, H - A}; base1 = {A, H - 1.5 * A}; base2 = {A, H - 0.5 * A}; offset = {A, 0}; }
    else { tip = {0, A}; base1 = {A, 1.5 * A}; base2 = {A, 0.5 * A}; offset = {A, 0}; }
    auto cut = [](const QPointF& p) { return QPoint(static_cast<int>(std::trunc(p.x())), static_cast<int>(std::trunc(p.y()))); };
    const QPoint off = cut(offset);

    TipBubble result;
    result.picture = QImage(finalW, finalH, QImage::Format_ARGB32_Premultiplied);
    result.picture.fill(Qt::transparent);
    {
        QPainter p(&result.picture);
        p.drawImage(off, bubble);
        p.setPen(Qt::NoPen);
        p.setBrush(bubbleColour);
        p.drawPolygon(QPolygon{cut(tip), cut(base1), cut(base2)});
    }

    const int left = static_cast<int>(std::trunc(at.x() - tip.x() / retina));
    const int top = static_cast<int>(std::trunc(at.y() - tip.y() / retina));
    result.window = QRect(left, top, pt(finalW, retina), pt(finalH, retina));
    result.button = QRect(pt(off.x() + okX, retina), pt(off.y() + okY, retina), pt(okW, retina), pt(okH, retina));
    if (hasLink)
        result.link = QRect(pt(off.x() + linkX, retina), pt(off.y() + linkBaseline - linkH, retina),
                            pt(linkW, retina), pt(linkH, retina));
    else
        result.link = QRect(0, 0, 0, 0);
    return result;
}

} // namespace Globals
