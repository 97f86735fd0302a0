#pragma once
// The centring shift: how far a position centred on the left page moves
// toward the gutter (+shift; the right page moves by −shift) when the
// preferences ask page centring to allow for the album's trim
// ("centerToTrim") and for a margin along the gutter ("centerToGutter",
// "gutterTrimValue", "gutterTrimUnits"). Output pixels of the spread.
#include <QtGlobal>
#include <optional>

namespace Centring {

// The preferences that govern the shift, read afresh on every call: the
// calling thread's settings (WorkerSettings), so a run's own on its threads.
struct Choices {
    bool toTrim = false;
    bool toGutter = false;
    double gutterTrimValue = 0;      // in gutterTrimUnits
    bool gutterInMillimetres = false; // otherwise inches
    static Choices fromPreferences();
};

// What the shift needs of the album open in the main window.
struct Album {
    double width = 0; // spread width W in output pixels (one page is W / 2)
    double trim = 0;  // output pixels
    double dpi = 0;   // output pixels per inch
};

// The shift of a group w output pixels wide. A group within 5 pixels of one
// page wide gets 0; without an album only an allowance that is off is safe,
// so no album gives 0.
double forGroup(double w, const Choices& choices, const std::optional<Album>& album);
// The shift of a text box: half the trim unless it is exactly one page wide;
// the gutter allowance never applies to text.
double forText(qint64 w, const Choices& choices, const std::optional<Album>& album);

} // namespace Centring

namespace ModuleImage {
// The centring shift of a group of the given width on the open album (none:
// no album is open), with the preferences as they are now.
double getCenterOffset(double groupWidth, const std::optional<Centring::Album>& openAlbum);
// The centring shift of a text box of the given width.
double getCenterOffsetText(qint64 textWidth, const std::optional<Centring::Album>& openAlbum);
} // namespace ModuleImage
