#pragma once
// Whose an album the service made is. An insert's answer names the album
// Galvo made for the upload one album file sent; it belongs to that file
// alone, known by the identity the file carries and the place it was sent
// from, never to another file that happens to be open when the answer
// comes (a Save As copy is another album; a copy made with the file manager
// carries the same identity, so two files may hold it, and then the
// photographer decides).
#include "proofing/StoppedAlbumInsert.h"

#include <QList>
#include <QString>

class FolvaneProject;

namespace MadeAlbumOwner {

// The album is the one that sent the upload: the same identity, and the
// same file (or, where the file it was sent from is gone or holds another
// album now, the file the album has moved to).
bool isSender(const FolvaneProject& album, const QString& identity, const QString& sentFrom);

// Another file on disk than the album's own holds the album's identity:
// the file the upload was sent from, still there with that identity.
bool anotherFileHoldsIt(const FolvaneProject& album, const QString& identity, const QString& sentFrom);

// The service's albums this computer's files and records are linked to,
// other than through the album of `identity`: the open album's link, the
// links of the albums Folvane opened lately, and the albums the records
// hold as made for another album. An album Galvo lists that is in none of
// them may be an album whose upload's answer was lost.
QList<qint64> claimedElsewhere(const FolvaneProject* open, const QString& identity);

// The answer to a stopped or an unfinished insert made `albumId` and no
// open album could take it: what was made, for which file, and that the
// file's next Upload goes on into it. In a person's words, one sentence
// or two.
QString keptText(const StoppedAlbumInsert::Upload& upload);

// The file an upload was sent from, as a person reads it.
QString fileText(const QString& path);

} // namespace MadeAlbumOwner
