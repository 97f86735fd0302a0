#pragma once
// What an album file on disk says of whose it is, read without opening the
// album: the identity its album element carries and the proofing album it
// is linked to. The proofing panel asks it of the file an upload was sent
// from (is it still there, and still that album?) and of the albums the
// program knows (which of the service's albums a file here is linked to).
#include <QString>

namespace ProjectFileIdentity {

struct Held {
    bool read = false;     // the file was there and an album element was found
    QString identity;      // empty: none
    qint64 galvoAlbumId = -1;
};

// Reads the file's album element only; never throws.
Held of(const QString& path);

// The identity text as a file holds it, when it is one of Folvane's (a
// short text of letters, digits and hyphens); otherwise empty.
QString checked(const QString& text);

} // namespace ProjectFileIdentity
