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
// The open album's size, or nothing when no main window or no album; on a
// thread where a StandIn lives, the stand-in's size.
std::optional<Size> current();

// While one lives on a thread, the groups drawn there are fitted and placed
// on the given album instead of the open one: a picture of an album that is
// not open (the home screen's cover) shows the placement its own canvas
// will show.
class StandIn {
public:
    explicit StandIn(const Size& size);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

private:
    std::optional<Size> m_before;
};

} // namespace OpenAlbum
