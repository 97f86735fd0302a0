#pragma once
// What the image groups need of the album open in the main window: the
// spread width W (two pages), the page height H, the trim and the resolution,
// all in output pixels of the spread. The album document installs its reader
// when it exists; until then, and whenever no album is open, there is none.
// Tests install a fixed size.
#include <functional>
#include <optional>

namespace OpenAlbum {

struct Size {
    double width = 0;  // spread width; one page is width / 2
    double height = 0; // page height
    double trim = 0;
    double dpi = 0;
};

using Reader = std::function<std::optional<Size>()>;

// Installs the reader (an empty function: no album).
void install(Reader reader);
// The open album's size, or nothing when no main window or no album.
std::optional<Size> current();

} // namespace OpenAlbum
