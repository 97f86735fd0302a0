#pragma once
// What the program knows a file it wrote by: the SHA-256 of its bytes,
// taken when it wrote them and compared before it removes the file, so a
// file of the same size and time that someone else changed is not taken
// for its own.
#include <QByteArray>

namespace ContentDigest {

// The digest (32 bytes) of everything `fd` holds, read from its start
// without moving its offset; empty when it cannot be read whole.
QByteArray ofDescriptor(int fd);

// The digest of the regular file `name` in the folder `folderFd`, opened
// without following a link; empty when it is no regular file or cannot be
// read whole.
QByteArray ofFileIn(int folderFd, const QByteArray& name);

} // namespace ContentDigest
