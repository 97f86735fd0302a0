#pragma once
// The album forms' arithmetic: numbers read from typed text, an album's
// size in output pixels from page sizes in a unit, and the texts the forms
// show for numbers.
#include <QString>

namespace AlbumGeometry {

// The number a typed text begins with; 0 when it begins with none.
double typedNumber(const QString& text);

// True for "inches" in any letter case; every other unit text is millimetres.
bool isInches(const QString& units);

struct PixelSize {
    double width = 0;  // the whole spread (two pages)
    double height = 0; // one page
    double trim = 0;
};

// Page width and height and trim in the given unit at dpi dots per inch,
// computed as the album document keeps them (unrounded).
PixelSize albumPixels(double pageWidth, double pageHeight, double trim, double dpi, const QString& units);

// An album's page width, page height and trim in `units` as the photographer
// gave them: for each, the number of fewest decimals that gives the album's
// pixels as albumPixels computes them. The width and height count in whole
// pixels (what the album shows and its file keeps), so 7087 x 2362 pixels of
// a 300 x 200 mm album at 300 dpi read 300 and 200, not 300.0162 and
// 199.9826; the trim, kept as computed, is matched to a millionth of a
// pixel unless it is whole. Nothing usable (no resolution, a number beyond
// reach) gives the plain conversion.
PixelSize typedSize(double spreadWidth, double pageHeight, double trim, double dpi, const QString& units);

// An album's page width, page height and trim in its units as the resize
// form shows them: the album's whole pixels divided by its resolution (and
// times 25.4 for millimetres), the width halved, nothing rounded to the
// unit. Each is written with seven significant digits, or as many more as
// it takes for the text to give the album's pixels back when the form reads
// it (whole pixels for width and height, the trim to a millionth of a
// pixel): 7087 x 3543 pixels at 300 dpi read 300.0163 and 299.974 mm.
constexpr int kShownSignificantDigits = 7;
struct SizeTexts {
    QString width;
    QString height;
    QString trim;
};
SizeTexts resizeFormTexts(double spreadWidth, double pageHeight, double trim, double dpi, const QString& units);

// A supplier's preset size as an album keeps it: the page width doubled for
// the spread, the page height as it is (both pixels at the size's DPI), the
// trim in millimetres as whole pixels at that DPI.
PixelSize presetPixels(double pageWidth, double pageHeight, double trimMm, double dpi);

// Whether a number that rounds to a whole one at two decimals keeps its
// point in a label: the preset preview writes 29.9974 as "30.".
enum class RoundedPoint { Dropped, Kept };

// A number as the size previews label it: a whole number with no decimal
// point ("-0"), otherwise at most two decimals without trailing zeros and
// without a zero before the point (0.25 gives ".25"); with Dropped, a point
// left with no decimals goes too (1.001 gives "1").
QString labelNumber(double value, RoundedPoint point = RoundedPoint::Dropped);

// A number as the forms put it into a field: the shortest text that reads
// back to the same value, never in exponent form.
QString fieldNumber(double value);

} // namespace AlbumGeometry
