#pragma once
// Whose an album the service made is. An insert's answer names the album
// Galvo made for the upload one album file sent; it belongs to that file
// alone, known by the identity the file carries and the place it was sent
// from, never to another file that happens to be open when the answer
// comes (a Save As copy is another album; a copy made with the file manager
// carries the same identity, so two files may hold it, and then the
// photographer decides).
#include "proofing/ServiceLookup.h"
#include "proofing/StoppedAlbumInsert.h"
#include "proofing/UnansweredWork.h"

#include <QList>
#include <QString>

#include <optional>

class FolvaneProject;

namespace MadeAlbumOwner {

// The album is the one that sent the upload: the same identity, and the
// same file (or, where the file it was sent from is gone or holds another
// album now, the file the album has moved to).
bool isSender(const FolvaneProject& album, const QString& identity, const QString& sentFrom);

// Another file on disk than the album's own holds the album's identity:
// the file the upload was sent from, still there with that identity.
bool anotherFileHoldsIt(const FolvaneProject& album, const QString& identity, const QString& sentFrom);
// The same for the album of the file `file` (off the GUI thread).
bool anotherFileHoldsIt(const QString& file, const QString& identity, const QString& sentFrom);

// Who here holds one of the service's albums.
struct Claim {
    enum class By {
        LinkedFile,  // an album file is linked to it
        MadeFor,     // the record of an upload whose answer named it
        MayHaveMade, // the record of an upload whose answer was lost, which may have made it
    };
    qint64 albumId = 0;
    By by = By::LinkedFile;
    // The file linked, or the file the upload was sent from; empty: not known.
    QString file;
    // A file saved linked that cannot be read where it was saved (moved,
    // its card taken out): its record says what it was saved linked to.
    bool outOfReach = false;
    // A file saved linked where another album's file lies now (the linked
    // one moved away, or another file copied over it): its record says what
    // it was saved linked to, and the file there is not it.
    bool anotherAlbumThere = false;
};

// The service's albums this computer's files and records hold, other than
// through the album of `identity`'s own records: the open album's link, the
// links of the files Folvane saved linked and of the albums it opened
// lately (a copy holding the same identity included), the albums the
// records of other albums' uploads hold as made, and, from `listed`, the
// albums of a name and client that another album's upload whose answer was
// lost may have made. A record whose file holds another album now (or none)
// claims nothing and goes, as does a file's record when the file read there
// is still its album and no longer holds its link; a file saved linked that
// cannot be read where it was saved (moved, or its folder gone), or where
// another album's file lies now, keeps its claim. An album Galvo
// lists that is in none of them may be an album whose upload's answer was
// lost.
//
// It reads those files, which may lie on a disk that does not answer: it
// runs on the records' line beside the window (LooksBeside::inTurn), handed
// what it needs of the window as values (seenNow(), on the GUI thread).
struct Seen {
    bool open = false;      // an album is open
    qint64 openLink = -1;   // the album it is linked to
    QString openFile;       // its file
    QString openRecordsFile; // the file its records name
    QString openIdentity;   // the identity it is known by
    QStringList recent;     // the albums opened lately, as the settings list them
};
Seen seenNow(const FolvaneProject* open);
QList<Claim> claimsElsewhere(const Seen& seen, const QString& identity,
                             const std::optional<QList<ServiceLookup::ListedAlbum>>& listed);
// The albums the claims are about (`by`: of that kind only).
QList<qint64> claimedIds(const QList<Claim>& claims, std::optional<Claim::By> by = std::nullopt);
// Who holds the album, as a person reads it: "that the album file F is
// linked to", "that the upload sent from the album file F made", "that
// the upload sent from the album file F, whose answer was lost, may have
// made".
QString heldText(const Claim& claim);

// The records whose file holds another album now (or one without
// identity) go: no file holds the album they were made for. The records of
// the album of `identity` (the one open, which may have moved) stay.
void forgetRecordsNoFileHolds(const QString& identity);

// The record is still its file's: the file it was sent from holds its
// album's identity, is gone (the album may have moved with it), or is not
// known. A record whose file holds another album now, or an album without
// identity, is no album's.
bool recordStillItsFiles(const UnansweredWork::AlbumInsert& insert);

// The answer to an insert named `upload`'s album and no open album took
// it: when the file it was sent from holds another album now, the record
// goes (no file here is known to hold the album it was made for); either
// way, what was made and for which file, in a person's words.
QString keepForSender(const StoppedAlbumInsert::Upload& upload);

// The file an upload was sent from, as a person reads it.
QString fileText(const QString& path);

} // namespace MadeAlbumOwner
