#pragma once
// The texts of the home screen's album card and album list, worked out from
// an album's values alone so they are the same wherever they are shown.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace AlbumDetails {

// A project file's name as the album list shows it: every ".folvane" (any
// case) removed, so "Trip.FOLVANE" reads "Trip".
QString displayName(const QString& fileName);

// The page size: half the spread width and the page height at the album's
// resolution, in inches when the units read "inches" (any case) and in
// millimetres otherwise, as the photographer gave them
// (AlbumGeometry::typedSize), followed by the units as stored:
// "8.5 x 11 inches", "300 x 200 mm". Empty when the resolution is 0 or less
// or the numbers are not finite or beyond any album: such an album shows no
// size line.
QString sizeText(double spreadWidth, double pageHeight, double dpi, const QString& units);

// "3 spreads" (no singular form).
QString spreadCountText(qsizetype spreads);

// "Last saved 4 May, 2023" from the file's modification time (local time).
QString savedLine(const QDateTime& modified);

// The four lines of the card, top to bottom. With a company: the company,
// the company's size name (or the size text), the spread count and the
// saved line. Without one every line moves up by one and the last is empty.
// An empty size text is left out, the lines below it moving up.
QStringList cardLines(const QString& company, const QString& companySize, const QString& size,
                      const QString& spreads, const QString& saved);

// A name put into a label caption: every "&" doubled (a label shows a
// single "&" as a mnemonic). `fromCaption` turns it back.
QString toCaption(const QString& name);
QString fromCaption(const QString& caption);

} // namespace AlbumDetails
