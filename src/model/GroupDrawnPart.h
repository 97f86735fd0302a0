#pragma once
// While a spread is drawn one part at a time, the part of the group being
// drawn that the spread's part meets, in the pixels of the group's picture.
// The group's picture is made of that part only (told by tellDrawn); the
// items wholly outside it are not drawn and their photos not loaded. The
// others are drawn whole, as always, and placed as in the whole picture, so
// the part's pixels are those of the whole picture. The spread's renderer
// sets it on its thread for one group's drawing; none is set otherwise.
#include <QRect>

#include <optional>

namespace GroupDrawnPart {

// The part of the group drawn now, none when all of it is.
std::optional<QRect> current();

// Whether an item drawn `size` large at `at` (in the group picture's pixels)
// is drawn: always when no part is set; otherwise when it meets the part,
// with two pixels' leeway each way. Any values a file gives (no sum
// overflows).
bool draws(QPoint at, QSize size);

// What a group drawn in part gave: its picture holds the rectangle `part`
// of the group's whole picture, which is `whole` large.
struct Drawn {
    QRect part;
    QSize whole;
};
// Said by the group's drawing while a part is set, and what it said last
// under the innermost scope (none when it drew no part).
void tellDrawn(const Drawn& drawn);
std::optional<Drawn> lastDrawn();

// Sets the part for the object's lifetime on the calling thread; the one
// set before comes back after.
class Scope {
public:
    explicit Scope(std::optional<QRect> part);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // What the group drawn meanwhile gave, when it was drawn in part.
    const std::optional<Drawn>& drawn() const { return m_drawn; }

private:
    friend std::optional<QRect> current();
    friend void tellDrawn(const Drawn& drawn);
    std::optional<QRect> m_part;
    Scope* m_outer;
    std::optional<Drawn> m_drawn;
};

} // namespace GroupDrawnPart
