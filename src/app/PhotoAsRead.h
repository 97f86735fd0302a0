#pragma once
// What a read of a photo's file found, with the state of the file it read:
// a print tells the editor which photos it found back or failing otherwise
// than the album held them, and the editor takes that for as long as the
// file stays as it was read.
#include "app/ImageFileSizes.h"
#include "app/PhotoFault.h"

#include <QString>

struct PhotoAsRead {
    QString path;
    PhotoFault fault = PhotoFault::None; // None: it gave its picture
    FileState state;
};
