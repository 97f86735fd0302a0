#pragma once
// The editor's key vocabulary: how a key press becomes the one-character
// text the key handler compares, and the handler's rules that need no
// widget (where the pointer is, which page "m" and "c" choose).
#include <QList>
#include <QPoint>
#include <QString>
#include <memory>

class QKeyEvent;
class ZeelGroup;

namespace EditorKeys {

// The key codes the handler tells apart.
inline constexpr ushort kBackspace = 8;
inline constexpr ushort kReturn = 13;
inline constexpr ushort kEscape = 27;
inline constexpr ushort kLeft = 28;
inline constexpr ushort kRight = 29;
inline constexpr ushort kUp = 30;
inline constexpr ushort kDown = 31;
inline constexpr ushort kSpace = 32;
inline constexpr ushort kDelete = 127;

// One character per key: Escape 27, Return and Enter 13, Backspace 8,
// forward Delete 127, the arrows 28 to 31; any other key the text it types,
// a letter typed with Control or Command held as the letter itself.
QString keyText(const QKeyEvent& event);
// The code of the key text's first character; 0 for an empty text.
ushort keyCode(const QString& key);

// Where the pointer lies for Escape and Command/Control + "a", given in the
// panel's own coordinates: the canvas band runs from the panel's top edge
// down the canvas's height, the strip band from there to the strip's
// bottom, both across the panel's whole width; every edge is outside.
enum class PointerBand { None, Canvas, Strip };
PointerBand pointerBand(QPoint pointer, int panelWidth, int canvasHeight, int stripTop, int stripHeight);

// "m": true when the group goes to the whole spread (wider than a page,
// centred on the spread or kept spread-wide), false for its page.
bool maximisesToSpread(const ZeelGroup& group, double albumWidth);

// "c": the page or the spread on which the selected groups are centred,
// chosen by their whole-pixel horizontal extent against the outer sixths.
enum class Centring { LeftPage, RightPage, Spread };
Centring centringFor(const QList<std::shared_ptr<ZeelGroup>>& groups, double albumWidth);

} // namespace EditorKeys
