#pragma once
// While a spread is drawn one part at a time, the part of the group being
// drawn that the spread's part meets, in the pixels of the group's picture.
// The items wholly outside it are not drawn: their photos are not loaded and
// their place in the group's picture keeps the group's background, which no
// pixel of the spread's part shows. The others are drawn whole, as always,
// so the part's pixels are those of the whole picture. The spread's renderer
// sets it on its thread for one group's drawing; none is set otherwise.
#include <QRect>

#include <optional>

namespace GroupDrawnPart {

// The part of the group drawn now, none when all of it is.
std::optional<QRect> current();

// Whether an item drawn at `frame` (in the group picture's pixels) is drawn:
// always when no part is set; otherwise when it meets the part, with two
// pixels' leeway each way.
bool draws(const QRect& frame);

// Sets the part for the object's lifetime on the calling thread; the one
// set before comes back after.
class Scope {
public:
    explicit Scope(std::optional<QRect> part);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    std::optional<QRect> m_previous;
};

} // namespace GroupDrawnPart
