#pragma once
// One-time tips: which have been shown (bits of the preference
// "firstruntips"), their texts, and the speech bubble picture with the
// arrow whose tip touches a point on the screen.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

namespace Globals {

enum class FirstRunTip : int {
    None = 0, // not a tip: shown every time, never recorded
    SwapImagesDrag = 1,
    SwapImagesMixItUp = 2,
    MixItUpSpacebar = 4,
    CropSquareShortcut = 5,
    SpreadNavigator = 7,
    ZeelOptionsCog = 8,
    BackgroundColourDefaults = 9,
    ToolsIcon = 10,
    SpreadBackgroundImage = 11,
    OpenInEditor = 12,
};

// The new "firstruntips" value when the tip still has to be recorded, or
// none when its bit is set already. A stored value that is not a number
// counts as 0.
std::optional<qint64> firstRunTipsAfterRecording(const QString& storedValue, FirstRunTip tip);

// Records a tip as shown in the store's "firstruntips" and begins its save
// at once, written beside the window (a tip comes up as the photographer
// turns a page: the window does not wait for the disk); false (and no save)
// when it was recorded before. The store is the preference store (getValue,
// setValue, saveBeside) or a test double.
template <class Store>
bool recordFirstRunTip(Store& store, FirstRunTip tip)
{
    const auto recorded = firstRunTipsAfterRecording(store.getValue(QStringLiteral("firstruntips")).toString(), tip);
    if (!recorded)
        return false;
    store.setValue(QStringLiteral("firstruntips"), *recorded);
    store.saveBeside();
    return true;
}

// Globals.FirstRunTipMarkAsRan: the user found the feature by himself, so
// the tip is never needed.
template <class Store>
void FirstRunTipMarkAsRan(Store& store, FirstRunTip tip)
{
    recordFirstRunTip(store, tip);
}

struct FirstRunTipText {
    QString heading;
    QString body;
    QString arrow;    // "NW", "NE", "EN", "ES", "SE", "SW", "WS", "WN"
    QString linkText; // empty when the tip has no link
};
// The catalogue entry of a tip (empty texts for None and OpenInEditor).
FirstRunTipText firstRunTipText(FirstRunTip tip);
// The maker's keyboard-shortcut page that the links of tips 4 and 5 open.
QString keyboardShortcutsUrl();

// One text of a bubble, drawn by the tip window over its picture: each is
// set in the largest size, up to its own, at which it fits its box.
struct TipText {
    QString text;
    QFont font; // pixel size in window points
    QColor colour;
    QRect box;     // window points
    int flags = 0; // alignment and wrapping, as QPainter::drawText takes them
};

// The composed bubble: the picture (in pixels: the bubble, its arrow and the
// OK button) and, in window points, the window's rectangle on the screen,
// the rectangles of its OK button and link, and its texts.
struct TipBubble {
    QImage picture;
    QRect window;
    QRect button;
    QRect link;
    QList<TipText> texts;
};

// Draws the bubble for the arrow's tip at screen point `at` (points) on a
// screen of scale `retina`; `okPicture` is the OK button's face in pixels.
// A link is drawn only when both linkText and url are given. An unknown
// arrow code is drawn as "NW".
TipBubble composeTipBubble(const QPoint& at, const QString& heading, const QString& body, const QString& arrow,
                           const QString& linkText, const QString& url, double retina, const QImage& okPicture);

} // namespace Globals
