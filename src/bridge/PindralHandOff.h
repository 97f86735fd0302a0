#pragma once
// The rules of the hand-off to the sibling blog tool, apart from any window:
// where the tool lies, how the spreads' files are named and where they go,
// the one argument string that lists them, and the progress of a send.
#include <QDateTime>
#include <QString>

namespace PindralHandOff {

inline const QString kMarker = QStringLiteral("<<filePathsToImport>>");

// The stored location cut right after the first ".app" (any case) or, when
// there is none, after the first ".exe"; otherwise unchanged.
QString cutAppLocation(const QString& location);

// True for an existing regular file that may be run (links followed): the
// only kind of location a send starts.
bool isLaunchable(const QString& location);

// The path as a command shell takes it: every character a shell treats
// specially (blanks, quotes, "$", ";", "\" and the like) after a backslash.
QString shellEscaped(const QString& path);

// "<safe name>_Spread_<number>" with at least two digits; no extension.
QString fileName(const QString& safeName, int number);

// The bar's value while spread `number` (from 1) of `count` is drawn: the
// division first, in double, then cut toward zero.
int progressValue(int number, int count);

// A fresh folder of its own under the temporary folder (mode 0700) for one
// send, recorded as made (PindralSendRecord); empty when it cannot be made.
// What the record names of sends made before `staleBefore` is removed
// first, and nothing else.
QString makeSendFolder(const QDateTime& staleBefore);

// The prefix of the send folders' names under the temporary folder.
inline const QString kFolderPrefix = QStringLiteral("folvane-pindral-");

} // namespace PindralHandOff
