#pragma once
// What the fuzz targets share: a private temporary home for the whole run
// (HOME and the XDG folders, so nothing of the user's is read or written),
// the application object the program runs with (headless), notices and
// questions answered at once without a window, and the input written to a
// file for the readers that take a path.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace Fuzz {

// Prepares the temporary home, the application object and the silent
// answers on the first call; returns the home folder.
const QString& setUp();
// "<home>/.config/Folvane", created.
QString configFolder();
// A scratch file in the home; the same name every time for a given name.
QString scratchPath(const QString& name);
bool writeFile(const QString& path, const uint8_t* data, size_t size);
// Writes the input to `path` after removing what the stores set aside beside
// it on earlier inputs (files that were not UTF-8 text), so every input
// meets the same folder.
bool writeStoreFile(const QString& path, const uint8_t* data, size_t size);
inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace Fuzz
