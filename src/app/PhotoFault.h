#pragma once
// Why a photo's file does not give the picture its album was made with, by
// one rule wherever that is met: the layout keeps such a photo's cell as the
// album stores it, the canvas, the strips and the print show the
// missing-file picture with the cause in its words, a run names the file
// with its cause, and the album names it when it opens with the way to mend
// it. Safe from any thread.
#include <QString>

enum class PhotoFault : unsigned char {
    None,
    Missing,       // not there: no file, a folder, a link to nothing or a loop of links
    NotAFile,      // a pipe, a device or a socket stands under the photo's name
    NoPermission,  // there, but this user may not read it
    NoPicture,     // a JPEG file that gives no picture: empty, cut off, damaged
    TooLarge,      // refused by its size
    OtherKind,     // a picture of another kind (PNG, TIFF...) under the photo's name
    NoOrientation, // its EXIF block cannot be read: how the photo stands is not known
};

namespace PhotoFaults {

// The words the missing-file picture carries ("File not found", ...).
QString pictureText(PhotoFault fault);

// A run's line naming the photo by its path and cause, for the kinds a run
// names in place of printing the photo: "File not found: <path>",
// "No permission to read: <path>", "Not a regular file: <path>",
// "Not a JPEG file: <path>", "Orientation cannot be read: <path>",
// "No picture in the file: <path>", "Too large to open: <path>".
QString line(PhotoFault fault, const QString& path);
// The photo and its cause a line of line() names; PhotoFault::None (and the
// path left alone) for any other text.
PhotoFault ofLine(const QString& text, QString* path = nullptr);

// The cause as it follows a file's path in a list of several
// ("no permission to read it").
QString cause(PhotoFault fault);

// What the file at `path` is, asked of the file system and of its first
// bytes, not of its picture: Missing, NotAFile, NoPermission, NoPicture (an
// empty file), OtherKind (its first bytes are not a JPEG file's), or None.
PhotoFault ofFile(const QString& path);

// The kind of a file there that could not be opened or read: NotAFile,
// NoPermission, NoPicture (empty, or its reading broke off), or Missing
// when it is not there (any more).
PhotoFault ofUnopenedFile(const QString& path);

} // namespace PhotoFaults
