#pragma once
// Re-encoding an image whose orientation tag the metadata reader cannot
// reach: a JPEG copy beside it, named with "-Fixed" before the extension, at
// quality 97, carrying the source's ICC profile and EXIF block byte for byte
// and its pixels as stored (no rotation). The source is never changed.
#include <QSet>
#include <QString>

namespace OrientationFix {

// The copy's path: IMG_0412.JPG gives IMG_0412-Fixed.JPG in the same folder;
// a name without a dot gets "-Fixed" at its end.
QString copyPathFor(const QString& source);

// True when the metadata reader yields both an image summary and TIFF data
// for the file, so its orientation tag can be read.
bool orientationReachable(const QString& path);

enum class Outcome {
    Readable, // the reader now reaches the orientation: nothing written
    Written,  // the copy was written and decodes
    Failed,   // no copy; `problem` says why
};

struct Result {
    Outcome outcome = Outcome::Failed;
    QString copyPath;
    QString problem;
    // The source's EXIF block did not fit one marker and was left out.
    bool exifLeftOut = false;
};

// Decodes the source (damaged data accepted), checks its metadata, and
// writes the copy whole into the same folder, provided the copy's own
// orientation can be read: a copy of an EXIF block that cannot be read
// itself would stand as the source does, and is not made (Failed). The copy never takes the
// place of anything: where its name is taken by a file with other bytes (a
// person's own "-Fixed" file, a copy edited since) or a link, that stays as
// it is and the copy is "IMG_0412-Fixed 2.JPG", the next free number; a
// file of any of the copy's names holding exactly the copy's bytes is the
// copy, used where it stands. Work that is to
// stop (WorkStop) ends in the decode, before the encoding or before the
// write, with WorkStopped and nothing written.
Result fixOne(const QString& source);

// The copy of `source` this command made before, when one of `candidates`
// (absolute paths) is it: a file of one of the copy's names that holds byte
// for byte what fixOne would write of the source now. Empty when none is, or
// when no copy of the source would be made. Decodes and encodes the source
// whenever a candidate bears one of its copy's names: work for a worker.
QString madeCopyAmong(const QString& source, const QSet<QString>& candidates);

} // namespace OrientationFix
