#pragma once
// Small stateless text and file routines shared by many windows.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace Globals {

// The number at the start of a text (after blanks), as the C locale writes
// it: "12.9x" gives 12.9, "x" or "" gives 0.
double leadingNumber(const QString& text);

// A byte count in decimal units: "999 bytes", "2 KB", "1.2 MB", "5.00 GB";
// one trillion bytes or more gives empty text.
QString FileSizeText(qint64 bytes);

// A pixel count: "1,000,000", "1 million", "2 billion", "3 trillion"
// (quotients cut toward zero before formatting).
QString PixelCountText(qint64 pixels);

// Base64 (standard alphabet, padded) broken into lines of 76 characters
// separated by "\n".
QString base64Lines(const QByteArray& bytes);

// The file's bytes as Base64 lines. An empty path gives empty text; a read
// failure shows "An error occurred while reading from your drive. <n> <msg>"
// once and encodes what was read before it.
QString imageToBase64(const QString& path);

// The file's bytes unchanged; a failed read gives what was read before it.
QByteArray imageToBase64RAW(const QString& path);

// Replaces \ / * ? " < > | : , by "-"; nothing else changes.
QString getSafeFileName(const QString& name);

// The JPEG file name at the end of a path ("/" or "\" separated), or empty
// text when the last part is empty or is not a JPEG name. `platform` is
// accepted for callers' sake and has no effect.
QString parseFilenameFromPath(const QString& path, const QString& platform = QString());

// What a server said, made fit for a message box: terminal escape
// sequences, control characters (line ends aside; a tab becomes a space) and
// the characters that turn the direction of text are dropped, and the text
// is cut to kServerTextShown characters. The one rule wherever text of a
// server reaches the user.
constexpr int kServerTextShown = 300;
QString serverTextShown(const QString& text);

// When something happened, as a message tells it, in this computer's time:
// "on 3 May 2025 at 14:02"; empty text for no time.
QString whenText(const QDateTime& when);

// False for infinities and not-a-number values, true for every finite double.
bool isAFreakingNumber(double value);

} // namespace Globals
