#pragma once
// What the image groups need of the album open in the main window: the
// spread width W (two pages), the page height H, the trim and the resolution,
// all in output pixels of the spread. The album document installs its reader
// when it exists; until then, and whenever no album is open, there is none.
// Tests install a fixed size.
//
// The reader reads the live album, which only the GUI thread may touch: it is
// called only on the thread that installed it (the GUI thread). A rendering
// handed to a worker takes the size with it, read on the GUI thread when the
// work is handed over, and draws under a StandIn of it. A worker that asks
// without one gets the size last read on the GUI thread, never the album.
#include <functional>
#include <optional>

namespace OpenAlbum {

struct Size {
    double width = 0;  // spread width; one page is width / 2
    double height = 0; // page height
    double trim = 0;
    double dpi = 0;
    bool operator==(const Size&) const = default;
};

using Reader = std::function<std::optional<Size>()>;

// Installs the reader (an empty function: no album) for the calling thread,
// and reads it once for the other threads.
void install(Reader reader);
// The open album's size, or nothing when no main window or no album; on a
// thread where a StandIn lives, the stand-in's. Elsewhere than on the
// reader's thread, the size the reader last gave there.
std::optional<Size> current();
// Reads the open album anew for the other threads. On the reader's thread
// (elsewhere it does nothing); the album's window calls it when it opens or
// lets go of an album. Every read there without a StandIn does the same.
void publish();

// While one lives on a thread, the groups drawn there are fitted and placed
// on the given album instead of the open one: a picture of an album that is
// not open (the home screen's cover) shows the placement its own canvas
// will show, and a worker's rendering places on the album it was handed. An
// empty size stands for no album: nothing is fitted to one there.
class StandIn {
public:
    explicit StandIn(const std::optional<Size>& size);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

private:
    std::optional<Size> m_size;
    const std::optional<Size>* m_before;
};

} // namespace OpenAlbum
