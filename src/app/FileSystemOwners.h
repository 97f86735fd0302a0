#pragma once
// Whether a file system keeps who owns each file and what others may do
// with it. FAT and exFAT cards (also through FUSE) and shares mounted
// without them keep neither: every file there shows the owner and the
// permissions the mount gives, whoever wrote it, so nothing there tells
// that the user wrote a file. A record kept on such a disk decides no
// removal (UsedImagesRecord, WorkFiles, PindralSendRecord).
#include <QString>

namespace FileSystemOwners {

// True when the file system that holds `folder` keeps owners: a file made
// there (a hidden probe, removed at once) takes the permissions it is
// given. Where no probe can be made (a folder that cannot be written), the
// kind of file system tells. Asked once per file system in a run.
bool kept(const QString& folder);
// The same for the folder open on `folder` (as O_PATH will do).
bool keptAt(int folder);

// The sentence that tells why a record in `folder` proves nothing,
// naming what it is: "<what> is kept in <folder>, on a disk that keeps no
// owners of its files: anyone who can write to that disk could have
// written it".
QString whyUntrusted(const QString& what, const QString& folder);

} // namespace FileSystemOwners
