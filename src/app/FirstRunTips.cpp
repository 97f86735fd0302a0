#include "app/FirstRunTips.h"

#include "app/PaintInBands.h"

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

// The font at the largest pixel size from `size` down to 7 at which `text`
// fits `room` (wrapped at its width when `wrap`); the smallest when none.
QFont fitted(QFont font, const QString& text, int size, const QSize& room, bool wrap)
{
    for (; size > 7; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        const QRect need = metrics.boundingRect(QRect(0, 0, room.width(), 100000),
                                                wrap ? Qt::TextWordWrap : Qt::TextSingleLine, text);
        if (need.width() <= room.width() && need.height() <= room.height())
            return font;
    }
    font.setPixelSize(7);
    return font;
}
} // namespace

TipBubble composeTipBubble(const QPoint& at, const QString& heading, const QString& body, const QString& arrowCode,
                           const QString& linkText, const QString& url, double retina, const QImage& okPicture)
{
    // The bubble in points; its picture in pixels.
    constexpr int kW = 200, kH = 100, kD = 10;
    const int W = px(kW, retina), H = px(kH, retina), d = px(kD, retina), arc = px(10, retina);
    const double A = 25 * retina;
    const QColor bubbleColour(199, 199, 199, 255 - 17);

    QImage bubble(W, H, QImage::Format_ARGB32_Premultiplied);
    bubble.fill(Qt::transparent);
    const int okW = okPicture.width(), okH = okPicture.height();
    const int okX = W - okW - d;
    const int okY = static_cast<int>(std::trunc(H - d - okH + 2 * retina));
    {
        QPainter p(&bubble);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(0, 0, W, H), arc / 2.0, arc / 2.0);
        // Made on the GUI thread as the tip comes up: in bands, so that Qt
        // does not share the bubble's rows out to the workers' pool.
        PaintInBands::paint(
            p, bubble.rect(),
            [&] {
                p.fillPath(rounded, bubbleColour);
                p.drawImage(okX, okY, okPicture);
            },
            PaintInBands::kShapeRows);
    }

    // The texts, in points inside the bubble. The heading stays on one line
    // and the body above the OK button: a font wider than the one the sizes
    // were chosen for sets them smaller rather than cutting them off.
    QList<TipText> texts;
    const QFont base;
    const int okTop = pt(okY, retina);
    QFont headingFont = base;
    headingFont.setBold(true);
    headingFont = fitted(headingFont, heading, 13, QSize(kW - 2 * kD, 1000), false);
    const QFontMetrics headingMetrics(headingFont);
    const int headingHeight = headingMetrics.boundingRect(QRect(0, 0, kW - 2 * kD, 1000), Qt::TextSingleLine, heading).height();
    texts.append({heading, headingFont, Qt::black,
                  QRect(kD, 18 - headingMetrics.ascent(), kW - 2 * kD, std::max(headingHeight, headingMetrics.height())),
                  Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine});
    QFont bodyAtSize = base;
    bodyAtSize.setPixelSize(11);
    const int bodyTop = 32 - QFontMetrics(bodyAtSize).ascent();
    const QFont bodyFont = fitted(base, body, 11, QSize(kW - 2 * kD, std::max(1, okTop - 2 - bodyTop)), true);
    texts.append({body, bodyFont, Qt::black, QRect(kD, bodyTop, kW - 2 * kD, std::max(1, okTop - 2 - bodyTop)),
                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap});

    int linkH = 0, linkW = 0, linkX = 0, linkBaseline = 0;
    const bool hasLink = !linkText.isEmpty() && !url.isEmpty();
    if (hasLink) {
        // On the left, level with the OK button and clear of it.
        const QFont linkFont = fitted(base, linkText, 10, QSize(kW - 2 * kD - pt(okW, retina) - 4, 1000), false);
        const QFontMetrics linkMetrics(linkFont);
        const QRect need = linkMetrics.boundingRect(QRect(0, 0, kW, kH), Qt::TextSingleLine, linkText);
        linkH = std::max(need.height(), linkMetrics.height());
        linkW = need.width();
        linkX = kD;
        linkBaseline = static_cast<int>(std::trunc((kH - kD) - (pt(okH, retina) - linkH) / 2.0));
        texts.append({linkText, linkFont, Qt::white, QRect(linkX, linkBaseline - linkMetrics.ascent(), linkW, linkH),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine});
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
        PaintInBands::paint(p, result.picture.rect(), [&] {
            p.drawImage(off, bubble);
            p.setPen(Qt::NoPen);
            p.setBrush(bubbleColour);
            p.drawPolygon(QPolygon{cut(tip), cut(base1), cut(base2)});
        });
    }

    const int left = static_cast<int>(std::trunc(at.x() - tip.x() / retina));
    const int top = static_cast<int>(std::trunc(at.y() - tip.y() / retina));
    result.window = QRect(left, top, pt(finalW, retina), pt(finalH, retina));
    result.button = QRect(pt(off.x() + okX, retina), pt(off.y() + okY, retina), pt(okW, retina), pt(okH, retina));
    const QPoint offPoints(pt(off.x(), retina), pt(off.y(), retina));
    if (hasLink)
        result.link = QRect(offPoints.x() + linkX, offPoints.y() + linkBaseline - linkH, linkW, linkH);
    else
        result.link = QRect(0, 0, 0, 0);
    for (TipText& text : texts)
        text.box.translate(offPoints);
    result.texts = texts;
    return result;
}

} // namespace Globals
