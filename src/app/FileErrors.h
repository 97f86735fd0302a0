#pragma once
// The system's reason for a failed file operation, added to the messages
// that report it: a full disk is told as a full disk, not as a folder's
// permissions or a bare error number.
#include <QString>
#include <QStringList>

namespace FileErrors {
// The system's text for an error number ("No space left on device").
QString reason(int errorNumber);
// The reason of a failed read or write: the system's text for the error
// number saved right after it failed (the file layer's own text may say no
// more than "Unknown error"), else the file layer's text.
QString reasonOf(int savedErrno, const QString& fileLayerText);
// True for the reasons that are about permissions (access or operation not
// permitted): the messages that report a file failure name those already.
bool isPermissions(const QString& reason);
// `text` followed by " (reason)", or `text` alone when the reason is empty
// or about permissions.
QString withReason(const QString& text, const QString& reason);
// Why the file at `path` could not be written, in words a photographer
// reads, once, from the system's error number saved when the write failed
// (0 when the file layer gave none), what stands at the path now and the
// room left on its disk for the `needed` bytes (-1: not known): "the disk
// that holds it is read-only", "… is full", "Folvane may not write in its
// folder /x", "the file may not be changed (…)", "its folder /x is not
// there". The system's own reason follows in brackets only where it says
// more than those words (`reason`, the file layer's text when no number
// came).
QString whyNotWritten(const QString& path, int errorNumber, const QString& reason, qint64 needed = -1);
// True for the reasons that say the disk takes no more (no space left, the
// quota reached, a file larger than the disk or the process may write):
// every later write there fails the same way.
bool isNoRoom(const QString& reason);
// True for the answers of a file system that keeps no permissions of its
// own (FAT and exFAT cards, also through FUSE) to a change of them: there is
// nothing to keep, which is no failure of the write.
bool keepsNoPermissions(int errorNumber);
// Makes the folder and every missing folder above it. Empty when the folder
// is there, else the system's reason for the first folder that could not be
// made ("No space left on device", "Not a directory"). `made`, when given,
// gets the folders this call made, outermost first.
QString makePath(const QString& path, QStringList* made = nullptr);
} // namespace FileErrors
