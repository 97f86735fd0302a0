#pragma once
// Spreads of an album that a gallery run sent whole to a gallery and whose
// answer never said what became of them (lost, cut, the service's error, a
// page, a garbled text, a Cancel while it was awaited): they may be in that
// gallery already, so the next Upload of the album there asks before it
// sends them again. Kept in the preference store (key
// "GalleryUnansweredSpreads"), so that closing the gallery window, a Cancel
// that closes it, or a quit and a new start do not forget them; an album
// never saved has no file to know it by and is kept for this run only.
//
// A place is what the panel uploads to: the service, the account and the
// gallery, as one text. Only values are kept; the GUI thread alone reads
// and writes them.
#include <QList>
#include <QString>

namespace GalleryUnansweredSpreads {

// The spreads (from 0) that may be in the gallery at `place`, for the album
// of `projectFile` (empty: never saved).
QList<int> spreads(const QString& projectFile, const QString& place);

// After a run of the album to `place`: the spreads that run confirmed are
// there and are forgotten, those it left untold are added.
void runEnded(const QString& projectFile, const QString& place, const QList<int>& confirmed,
              const QList<int>& untold);

// Forgets everything, in the store too (tests).
void clear();

} // namespace GalleryUnansweredSpreads
