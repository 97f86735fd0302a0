#include "model/StandingFile.h"

#include "app/FileProbes.h"
#include "model/ProjectFileIdentity.h"
#include "model/ProjectLimits.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>

#include <cerrno>
#include <new>
#include <sys/stat.h>

namespace {

using StandingFile::Is;
using StandingFile::Verdict;

// The whole of the file opened, no more than an album file can be; none when
// it is larger or cannot be read.
std::optional<QByteArray> wholeOf(QFile& file, QString& why)
{
    const qint64 largest = ProjectLimits::current().largestFile;
    if (file.size() > largest) {
        why = QStringLiteral("it is larger than an album file can be");
        return std::nullopt;
    }
    QByteArray bytes = file.read(largest + 1);
    if (file.error() != QFileDevice::NoError) {
        why = file.errorString();
        return std::nullopt;
    }
    if (bytes.size() > largest) {
        why = QStringLiteral("it is larger than an album file can be");
        return std::nullopt;
    }
    return bytes;
}

// What the bytes hold: the album element's identity and the spreads under it.
Verdict albumIn(const QByteArray& bytes, const StandingFile::Known& known)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&buffer);
    const ProjectFileIdentity::Held held = ProjectFileIdentity::albumElementIn(xml);
    Verdict verdict;
    if (!held.read) {
        verdict.is = Is::NoAlbum;
        return verdict;
    }
    int spreads = 0;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("spread"))
            ++spreads;
        xml.skipCurrentElement();
    }
    verdict.spreads = xml.hasError() ? -1 : spreads;
    const QString knownBy = held.identity.isEmpty() ? ProjectFileIdentity::identityOfBytes(bytes) : held.identity;
    if (!known.album.isEmpty() && knownBy == known.album)
        verdict.is = Is::ThisAlbumElse;
    else
        verdict.is = held.identity.isEmpty() ? Is::AnAlbumNotTold : Is::AnotherAlbum;
    return verdict;
}

} // namespace

namespace StandingFile {

Verdict judge(const QString& path, const Known& known)
{
    Verdict verdict;
    try {
        QFile file;
        QString why;
        if (!Globals::openRegularFile(file, path, &why)) {
            struct stat there {};
            errno = 0;
            const bool found = ::stat(QFile::encodeName(path).constData(), &there) == 0;
            if (!found && errno == ENOENT) {
                verdict.is = Is::Nothing; // a link leading nowhere too: the write makes its file
            } else if (found && S_ISREG(there.st_mode)) {
                verdict.is = Is::Unreadable;
                verdict.why = why;
            } else {
                verdict.is = Is::NoRegularFile;
            }
            return verdict;
        }
        // One look at which file on disk it is settles the file known.
        const QString now = ProjectFileIdentity::hintOf(ProjectFileIdentity::onDisk(int(file.handle())));
        if (ProjectFileIdentity::isProof(known.hint) && now == known.hint)
            return verdict;
        const std::optional<QByteArray> bytes = wholeOf(file, why);
        if (!bytes) {
            verdict.is = Is::Unreadable;
            verdict.why = why;
            return verdict;
        }
        if (!known.bytes.isEmpty() && ProjectFileIdentity::identityOfBytes(*bytes) == known.bytes) {
            verdict.is = Is::TheSameBytes;
            return verdict;
        }
        return albumIn(*bytes, known);
    } catch (const std::bad_alloc&) {
        verdict = Verdict{};
        verdict.is = Is::Unreadable;
        verdict.why = QStringLiteral("there was not enough memory to read it");
        return verdict;
    }
}

QString whatItHolds(const Verdict& verdict)
{
    const QString ofSpreads = verdict.spreads < 0 ? QString()
                              : verdict.spreads == 1
                                  ? QStringLiteral(", of 1 spread")
                                  : QStringLiteral(", of %1 spreads").arg(verdict.spreads);
    switch (verdict.is) {
    case Is::ThisAlbumElse:
        return QStringLiteral("it holds this album, but not as Folvane last read or saved it there (a backup put "
                              "back, or a copy saved elsewhere)")
               + ofSpreads;
    case Is::AnotherAlbum:
        return QStringLiteral("it holds another album") + ofSpreads;
    case Is::AnAlbumNotTold:
        return QStringLiteral("it holds an album Folvane cannot tell is this one") + ofSpreads;
    case Is::NoAlbum:
        return QStringLiteral("it holds no album");
    case Is::Unreadable:
        return QStringLiteral("Folvane cannot read it: ") + verdict.why;
    case Is::TheFileKnown:
    case Is::Nothing:
    case Is::NoRegularFile:
    case Is::TheSameBytes:
        break;
    }
    return QString();
}

QString bytesIdentityOf(const QString& path)
{
    try {
        QFile file;
        QString why;
        if (!Globals::openRegularFile(file, path, &why))
            return QString();
        const std::optional<QByteArray> bytes = wholeOf(file, why);
        return bytes ? ProjectFileIdentity::identityOfBytes(*bytes) : QString();
    } catch (const std::bad_alloc&) {
        return QString();
    }
}

} // namespace StandingFile
