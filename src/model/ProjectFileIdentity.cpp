#include "model/ProjectFileIdentity.h"

#include "app/ContentDigest.h"
#include "app/FileProbes.h"
#include "app/LooksBeside.h"
#include "model/LeadingNumber.h"
#include "model/ProjectLimits.h"
#include "model/RecordOwnerAnswers.h"
#include "model/SavedFileLine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace {

// The kinds of file system that number their files anew at each mounting,
// in the order they are looked at (FAT and exFAT, in the kernel or through
// FUSE, and every FUSE file system, whose numbers are its own to give; the
// shared folders of a virtual machine), with times of a few seconds or
// none of a file's making: there a file's number and time are no proof of
// which file it is, and after a mounting another file may show the ones an
// album's file had.
bool numbersFilesAnew(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x4d44UL:     // FAT
    case 0x2011BAB0UL: // exFAT
    case 0x65735546UL: // FUSE
    case 0x786f4256UL: // VirtualBox shared folders
        return true;
    default:
        return false;
    }
}

std::function<std::optional<ProjectFileIdentity::OnDisk>(int)>& onDiskSeam()
{
    static std::function<std::optional<ProjectFileIdentity::OnDisk>(int)> seam;
    return seam;
}

} // namespace

namespace ProjectFileIdentity {

QString checked(const QString& text)
{
    if (text.isEmpty() || text.size() > 64)
        return QString();
    for (const QChar c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-'))
            return QString();
    return text;
}

Held albumElementIn(QXmlStreamReader& xml)
{
    Held held;
    // The album element is the first inside the document element; nothing
    // past its start is read.
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && --depth < 1)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++depth == 2) {
            if (xml.name() == QLatin1String("album")) {
                const QXmlStreamAttributes attributes = xml.attributes();
                held.read = true;
                held.identity = checked(attributes.value(QLatin1String("albumIdentity")).toString());
                const QStringView id = attributes.value(QLatin1String("kestrixId"));
                held.galvoAlbumId = id.isEmpty() ? -1 : leadingInteger(id);
                held.knownBy = held.identity;
            }
            break;
        }
    }
    return held;
}

Held of(const QString& path)
{
    const LooksBeside::Looking here(path);
    QFile file;
    if (path.isEmpty() || !Globals::openRegularFile(file, path))
        return Held{};
    QXmlStreamReader xml(&file);
    Held held = albumElementIn(xml);
    if (held.read && held.identity.isEmpty()) {
        // Known by its bytes, read whole from the file opened; one larger
        // than an album file can be is known by none.
        const QByteArray digest = file.size() <= ProjectLimits::current().largestFile
                                      ? ContentDigest::ofDescriptor(int(file.handle()))
                                      : QByteArray();
        held.knownBy = identityOfDigest(digest);
    }
    return held;
}

void setOnDiskForTests(std::function<std::optional<OnDisk>(int fd)> seam)
{
    onDiskSeam() = std::move(seam);
}

std::optional<OnDisk> onDisk(int fd)
{
    if (onDiskSeam() && fd >= 0)
        return onDiskSeam()(fd);
    return systemOnDisk(fd);
}

std::optional<OnDisk> systemOnDisk(int fd)
{
    struct statx st {};
    if (fd < 0 || ::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_CTIME | STATX_BTIME, &st) != 0
        || !S_ISREG(st.stx_mode) || numbersFilesAnew(fd))
        return std::nullopt;
    OnDisk file;
    file.device = (quint64(st.stx_dev_major) << 32) | st.stx_dev_minor;
    file.inode = st.stx_ino;
    file.born = (st.stx_mask & STATX_BTIME) != 0;
    const struct statx_timestamp& time = file.born ? st.stx_btime : st.stx_ctime;
    file.seconds = time.tv_sec;
    file.nanoseconds = time.tv_nsec;
    return file;
}

QString identityOfDigest(const QByteArray& sha256)
{
    if (sha256.size() != 32)
        return QString();
    const QByteArray hex = sha256.toHex().left(32);
    // Shaped as the identities Folvane gives (a UUID's groups).
    return QString::fromLatin1(hex.left(8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-'
                               + hex.mid(20));
}

QString identityOfBytes(QByteArrayView bytes)
{
    return identityOfDigest(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
}

QString hintOf(const std::optional<OnDisk>& there)
{
    if (!there)
        return QString();
    return QString::number(there->device) + QLatin1Char(':') + QString::number(there->inode) + QLatin1Char(':')
           + QLatin1Char(there->born ? 'b' : 'c') + QString::number(there->seconds) + QLatin1Char('.')
           + QString::number(there->nanoseconds);
}

QString hintOf(const QString& path)
{
    QFile file;
    if (path.isEmpty() || !Globals::openRegularFile(file, path))
        return QString();
    return hintOf(onDisk(int(file.handle())));
}

bool isProof(const QString& hint)
{
    const QStringList parts = hint.split(QLatin1Char(':'));
    return parts.size() == 3 && parts[2].size() > 1 && (parts[2].startsWith(QLatin1Char('b')) || parts[2].startsWith(QLatin1Char('c')));
}

QString fileKey(const QString& path)
{
    const Held held = of(path);
    if (!held.read || held.knownBy.isEmpty())
        return QString();
    const QString hint = hintOf(path);
    return (isProof(hint) ? hint : pathKey(path)) + QLatin1Char('|') + held.knownBy;
}

Whose whose(const QString& file, const QString& album, const Recorded& record)
{
    if (record.album.isEmpty() || album.isEmpty())
        return Whose::OtherAlbum;
    // A record that does not say where it was made: the identity is all
    // there is.
    if (record.from.isEmpty())
        return record.album == album ? Whose::ThisFile : Whose::OtherAlbum;
    if (file.isEmpty())
        return record.album == album ? Whose::AnotherCopys : Whose::OtherAlbum;
    const bool here = sameFile(file, record.from);
    if (!here && record.album != album)
        return Whose::OtherAlbum;
    // What the photographer said of this file stands (for the files this
    // version's Save writes in its place too).
    if (const std::optional<bool> said = RecordOwnerAnswers::saidOf(record, fileKey(file)))
        return !*said ? Whose::OtherAlbum : here ? Whose::ThisFile : Whose::MovedHere;
    if (here) {
        if (record.album != album)
            return Whose::OtherAlbumHere;
        // A backup put back or a copy moved in is told only where both the
        // record and the disk can prove a file.
        const QString now = hintOf(file);
        if (!isProof(record.hint) || !isProof(now) || SavedFileLine::sameLine(record.hint, now))
            return Whose::ThisFile;
        return Whose::PutInPlace;
    }
    const bool proven = isProof(record.hint) && SavedFileLine::sameLine(record.hint, hintOf(file));
    const bool there = knownBy(record.from, album);
    if (proven)
        return there ? Whose::BothThere : Whose::MovedHere;
    return there ? Whose::AnotherCopys : Whose::CopyOf;
}

bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (pathKey(a) == pathKey(b))
        return true;
    struct stat one {}, other {};
    return ::stat(QFile::encodeName(a).constData(), &one) == 0 && ::stat(QFile::encodeName(b).constData(), &other) == 0
           && one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

QString pathKey(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const LooksBeside::Looking here(path);
    const QFileInfo info(QDir::fromNativeSeparators(path));
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // Gone, or a link leading nowhere: the folder it lies in still says
    // where it was.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return QDir(folder).filePath(info.fileName());
    return QDir::cleanPath(info.absoluteFilePath());
}

bool knownBy(const QString& path, const QString& identity)
{
    if (identity.isEmpty())
        return false;
    const Held held = of(path);
    return held.read && held.knownBy == identity;
}

bool outOfReach(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists()) {
        QFile file;
        return !Globals::openRegularFile(file, path);
    }
    return !QFileInfo(info.absolutePath()).isDir();
}

bool isRecordedFrom(const QString& file, const QString& identity, const QString& recordedFrom,
                    const QString& recordedHint)
{
    if (identity.isEmpty() || file.isEmpty())
        return false;
    switch (whose(file, identity, {identity, recordedFrom, recordedHint})) {
    case Whose::ThisFile:
    case Whose::PutInPlace:
    case Whose::MovedHere:
        return true;
    default:
        return false;
    }
}

bool copyOfRecorded(const QString& file, const QString& identity, const QString& recordedFrom,
                    const QString& recordedHint)
{
    return !identity.isEmpty() && !file.isEmpty() && !recordedFrom.isEmpty()
           && whose(file, identity, {identity, recordedFrom, recordedHint}) == Whose::CopyOf;
}

bool anotherFileHoldsIt(const QString& file, const QString& identity, const QString& recordedFrom)
{
    return !identity.isEmpty() && !recordedFrom.isEmpty() && !sameFile(file, recordedFrom) && knownBy(recordedFrom, identity);
}

bool holdsAnother(const QString& recordedFrom, const QString& identity)
{
    if (recordedFrom.isEmpty())
        return false;
    const Held held = of(recordedFrom);
    return held.read && held.knownBy != identity;
}

} // namespace ProjectFileIdentity
