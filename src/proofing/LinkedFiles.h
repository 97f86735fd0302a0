#pragma once
// The album files Folvane saved linked to one of Galvo's albums, wherever
// they lie and however long ago they were opened: a question about an
// album Galvo holds ("is any file here linked to it?") asks these, not only
// the albums opened lately. Kept in the records of unanswered work (kind
// "galvoLinks"), apart from the settings, so Restore Defaults keeps them.
//
// A record is what a save wrote: the file, the album it was linked to and
// the album the file held (its identity). It claims nothing once the file
// holds another link or none while it is still that album (a save ended the
// link): the caller reads the file and tells forget() so. A file there that
// holds another album is not the linked file: the linked one was moved or
// replaced, and its record stands (MadeAlbumOwner::claimsElsewhere). A
// record of an earlier version names no album. The GUI thread alone calls
// these.
#include <QList>
#include <QString>

namespace LinkedFiles {

struct Link {
    QString file; // the file itself: its path resolved (ProjectFileIdentity::pathKey)
    qint64 albumId = 0;
    QString album; // the identity the file held when saved linked; empty: not known
};

// A save wrote the album file `file`, holding the album of identity `album`,
// linked to `albumId` (≤ 0: to none): its record is written, replaced or
// removed. Nothing is written when the record stays as it was.
void written(const QString& file, qint64 albumId, const QString& album = QString());
// The files recorded as saved linked.
QList<Link> all();
// The file no longer holds its recorded link: its record goes.
void forget(const QString& file);

} // namespace LinkedFiles
