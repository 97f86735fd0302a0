#include "app/PhotoFault.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace PhotoFaults {

namespace {
// The line prefix of each kind a run names by its path.
struct Named {
    PhotoFault fault;
    const char* prefix;
};
constexpr std::array<Named, 7> kLines{{
    {PhotoFault::Missing, "File not found: "},
    {PhotoFault::NoPermission, "No permission to read: "},
    {PhotoFault::NotAFile, "Not a regular file: "},
    {PhotoFault::OtherKind, "Not a JPEG file: "},
    {PhotoFault::NoOrientation, "Orientation cannot be read: "},
    {PhotoFault::NoPicture, "No picture in the file: "},
    {PhotoFault::TooLarge, "Too large to open: "},
}};

// Whether this process, as the user it works as now, may read the file
// (not the user it was started as).
bool readableByUs(const QString& path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS) == 0;
}
} // namespace

QString pictureText(PhotoFault fault)
{
    switch (fault) {
    case PhotoFault::NotAFile:
        return QStringLiteral("Not a regular file");
    case PhotoFault::NoPermission:
        return QStringLiteral("No permission to read");
    case PhotoFault::NoPicture:
        return QStringLiteral("No picture in the file");
    case PhotoFault::TooLarge:
        return QStringLiteral("Too large to open");
    case PhotoFault::OtherKind:
        return QStringLiteral("Not a JPEG file");
    case PhotoFault::NoOrientation:
        return QStringLiteral("Orientation unreadable");
    case PhotoFault::None:
    case PhotoFault::Missing:
        break;
    }
    return QStringLiteral("File not found");
}

QString line(PhotoFault fault, const QString& path)
{
    for (const Named& named : kLines)
        if (named.fault == fault)
            return QLatin1String(named.prefix) + path;
    return QLatin1String(kLines.front().prefix) + path;
}

PhotoFault ofLine(const QString& text, QString* path)
{
    for (const Named& named : kLines) {
        const QLatin1String prefix(named.prefix);
        if (text.startsWith(prefix) && text.size() > prefix.size()) {
            if (path)
                *path = text.mid(prefix.size());
            return named.fault;
        }
    }
    return PhotoFault::None;
}

QString cause(PhotoFault fault)
{
    switch (fault) {
    case PhotoFault::NotAFile:
        return QStringLiteral("not a regular file");
    case PhotoFault::NoPermission:
        return QStringLiteral("no permission to read it");
    case PhotoFault::NoPicture:
        return QStringLiteral("no picture in the file");
    case PhotoFault::TooLarge:
        return QStringLiteral("too large to open");
    case PhotoFault::OtherKind:
        return QStringLiteral("not a JPEG file");
    case PhotoFault::NoOrientation:
        return QStringLiteral("its orientation cannot be read");
    case PhotoFault::None:
    case PhotoFault::Missing:
        break;
    }
    return QStringLiteral("not found");
}

PhotoFault ofUnopenedFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return PhotoFault::Missing;
    if (!info.isFile())
        return PhotoFault::NotAFile;
    if (!readableByUs(path))
        return PhotoFault::NoPermission;
    // There and readable, yet nothing came of it: empty, or it broke off.
    return PhotoFault::NoPicture;
}

PhotoFault ofFile(const QString& path)
{
    const QFileInfo info(path);
    // A link to nothing, or a loop of links, is not there either.
    if (path.isEmpty() || !info.exists() || info.isDir())
        return PhotoFault::Missing;
    if (!info.isFile())
        return PhotoFault::NotAFile;
    if (!readableByUs(path))
        return PhotoFault::NoPermission;
    if (info.size() == 0)
        return PhotoFault::NoPicture;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return ofUnopenedFile(path);
    // Every JPEG file begins with its start-of-image marker.
    const QByteArray start = file.read(2);
    if (start.size() == 2 && (uchar(start[0]) != 0xFF || uchar(start[1]) != 0xD8))
        return PhotoFault::OtherKind;
    return PhotoFault::None;
}

} // namespace PhotoFaults
