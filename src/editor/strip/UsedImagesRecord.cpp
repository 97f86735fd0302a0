#include "editor/strip/UsedImagesRecord.h"

#include "app/Answers.h"
#include "app/DebugLog.h"
#include "app/FileProbes.h"
#include "app/FileErrors.h"
#include "app/FileSystemOwners.h"
#include "app/ProgramFolder.h"
#include "app/Sha256.h"
#include "app/StoreFileRead.h"
#include "app/StoreFileWrite.h"
#include "model/ProjectFileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace UsedImagesRecord {

namespace {

// Numbers go as text, as the record always wrote them.
QJsonObject toJson(const Made& made)
{
    QJsonObject o{{QStringLiteral("name"), made.name},
                  {QStringLiteral("album"), made.album},
                  {QStringLiteral("size"), QString::number(made.size)},
                  {QStringLiteral("sha256"), QString::fromLatin1(made.digest)}};
    if (!made.albumFile.isEmpty())
        o.insert(QStringLiteral("albumFile"), made.albumFile);
    if (!made.albumFileOnDisk.isEmpty())
        o.insert(QStringLiteral("albumFileOnDisk"), made.albumFileOnDisk);
    // Names of their own: an earlier version's "device", "inode" and
    // "changed" meant the file's last write, which proves nothing.
    if (made.file) {
        o.insert(QStringLiteral("madeDevice"), QString::number(made.file->node.device));
        o.insert(QStringLiteral("madeInode"), QString::number(made.file->node.inode));
        o.insert(QStringLiteral("madeStatusChanged"), QString::number(made.file->changedSeconds) + QLatin1Char('.')
                                                          + QString::number(made.file->changedNanoseconds));
    }
    return o;
}

// The stamp of the file made, as toJson writes it; none when any part is
// missing or no number.
std::optional<HeldFolder::Stamp> stampFromJson(const QJsonObject& o, qint64 size)
{
    bool device = false, inode = false, seconds = false, nanoseconds = false;
    HeldFolder::Stamp stamp;
    stamp.node.device = o.value(QStringLiteral("madeDevice")).toString().toULongLong(&device);
    stamp.node.inode = o.value(QStringLiteral("madeInode")).toString().toULongLong(&inode);
    stamp.node.size = size;
    const QStringList changed = o.value(QStringLiteral("madeStatusChanged")).toString().split(QLatin1Char('.'));
    if (changed.size() == 2) {
        stamp.changedSeconds = changed.at(0).toLongLong(&seconds);
        stamp.changedNanoseconds = changed.at(1).toLongLong(&nanoseconds);
    }
    if (!device || !inode || !seconds || !nanoseconds || stamp.changedNanoseconds < 0
        || stamp.changedNanoseconds >= 1000000000)
        return std::nullopt;
    return stamp;
}

std::optional<Made> fromJson(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    Made made;
    made.name = o.value(QStringLiteral("name")).toString();
    made.album = o.value(QStringLiteral("album")).toString();
    made.albumFile = o.value(QStringLiteral("albumFile")).toString();
    made.albumFileOnDisk = o.value(QStringLiteral("albumFileOnDisk")).toString();
    bool sized = false;
    made.size = o.value(QStringLiteral("size")).toString().toLongLong(&sized);
    // An earlier version's entry has no digest: it is read, to be kept.
    const QString digest = o.value(QStringLiteral("sha256")).toString();
    static const QRegularExpression kHex(QStringLiteral("^[0-9a-f]{64}$"));
    if (kHex.match(digest).hasMatch())
        made.digest = digest.toLatin1();
    // A name that leads out of its folder is no file of the record's.
    if (!sized || made.size < 0 || made.name.isEmpty() || made.name.contains(QLatin1Char('/'))
        || made.name.contains(QChar(0)) || made.name == QLatin1String(".") || made.name == QLatin1String(".."))
        return std::nullopt;
    made.file = stampFromJson(o, made.size);
    return made;
}

// The digest of the regular file under the copy's name in the folder, read
// without following a link, as long as it is still the file `node` is.
Check digestCheck(const HeldFolder& folder, const Node& node, const Made& made,
                  const std::function<bool()>& keepGoing)
{
    Check result;
    result.node = node;
    const int fd = folder.openToRead(made.name);
    if (fd < 0) {
        result.problem = FileErrors::reason(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || Node::of(st) != std::optional<Node>(node)) {
        ::close(fd);
        result.problem = QStringLiteral("it changed while it was read");
        return result;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result.problem = file.errorString();
        return result;
    }
    Sha256 hash;
    qint64 read = 0;
    while (read < node.size + 1) {
        if (keepGoing && !keepGoing()) {
            result.problem = FileErrors::reason(ECANCELED);
            result.cancelled = true;
            return result;
        }
        errno = 0;
        const QByteArray chunk = file.read(1 << 20);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                result.problem = FileErrors::reasonOf(errno, file.errorString());
                return result;
            }
            break;
        }
        hash.add(chunk);
        read += chunk.size();
    }
    result.standing = read == made.size && hash.hex() == made.digest ? Check::Same : Check::Changed;
    return result;
}

// The record as it stands: empty when there is none; nothing when it is
// there but could not be read now (the disk busy, its permissions), which is
// no reason to forget what it holds. One whose content is no record (never
// written so: the program replaces it whole) goes aside, kept.
std::optional<QJsonObject> readRecord(const QString& file)
{
    if (file.isEmpty() || (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink()))
        return QJsonObject();
    const StoreFileRead::Contents contents = StoreFileRead::read(file);
    std::optional<QJsonDocument> doc;
    if (contents.text) {
        QJsonParseError error;
        doc = QJsonDocument::fromJson(contents.text->toUtf8(), &error);
        if (doc->isObject())
            return doc->object();
    }
    if (!contents.unusable && !doc)
        return std::nullopt;
    QString why;
    const QString problem = contents.text ? QStringLiteral("it holds no record") : contents.problem;
    const QString aside = StoreFileRead::setAside(file, &why);
    if (aside.isEmpty()) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("The record of the used images exports could not be read nor set "
                                                "aside: ") + why);
        StoreFileRead::tellOnce(QStringLiteral("Folvane cannot read its record of the copies Export Used Images "
                                               "made, %1 (%2), nor move it aside (%3).")
                                    .arg(QDir::toNativeSeparators(file), problem, why));
        return std::nullopt;
    }
    // Told once: the file is not there to be met again.
    MessageSink::show(QStringLiteral("Folvane could not read its record of the copies Export Used Images made, %1 "
                                     "(%2). It was kept as %3, and Folvane starts a new record: the copies earlier "
                                     "exports made are no longer known as Folvane's.")
                          .arg(QDir::toNativeSeparators(file), problem, QDir::toNativeSeparators(aside)));
    return QJsonObject();
}

// Every read and change of the record, in any thread: a change reads it
// anew, so two exports at once each keep what the other wrote.
std::recursive_mutex& recordLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// How large the record may grow before the entries of folders not there now
// (a card taken out, a folder deleted) make room: some 13,000 copies.
constexpr qsizetype kRoomyRecord = qsizetype(2) << 20;

} // namespace

std::optional<Node> identify(const HeldFolder& folder, const QString& name)
{
    return folder.regularFile(name);
}

std::optional<Node> identifyFollowing(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return Node::of(st);
}

Check check(const HeldFolder& folder, const Made& made, bool deep, const std::function<bool()>& keepGoing)
{
    Check result;
    struct stat st {};
    if (!folder.look(made.name, st)) {
        if (errno == ENOENT || errno == ENOTDIR) {
            result.standing = Check::Gone;
        } else {
            // The card taken out, a fault of the disk: nothing is proven.
            result.problem = FileErrors::reason(errno);
        }
        return result;
    }
    result.node = Node::of(st);
    if (!result.node || result.node->size != made.size) {
        result.standing = Check::Changed;
        return result;
    }
    // Only the very file made, untouched since, can be the copy made: the
    // same bytes in another file (a folder mounted over the export folder,
    // a link to the photo itself), or in the copy touched since, are not
    // the program's.
    const bool asMade = !made.file || HeldFolder::Stamp::of(st) == made.file;
    if (!asMade && !deep) {
        result.standing = Check::NotMade;
        return result;
    }
    if (!deep || made.digest.isEmpty())
        return result;
    result = digestCheck(folder, *result.node, made, keepGoing);
    if (result.standing == Check::Same && (!asMade || !made.file))
        result.standing = made.file ? Check::NotMade : Check::Unknown;
    return result;
}

QString recordFile()
{
    const QString folder = ProgramFolder::path();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/used-images-exports.json");
}

QString folderKey(const QString& folder)
{
    return ProjectFileIdentity::pathKey(folder);
}

QString albumKey(const QString& projectFile)
{
    return folderKey(projectFile);
}

QList<Made> madeIn(const QString& recordFile, const QString& key, QString* untrusted)
{
    std::lock_guard guard(recordLock());
    // A write of the record killed before its rename left its temporary file.
    if (!recordFile.isEmpty())
        Globals::removeStaleSaveFiles(recordFile);
    QList<Made> made;
    for (const QJsonValue& value : readRecord(recordFile).value_or(QJsonObject()).value(key).toArray())
        if (const std::optional<Made> one = fromJson(value))
            made << *one;
    if (untrusted) {
        const QString folder = QFileInfo(recordFile).absolutePath();
        *untrusted = made.isEmpty() || FileSystemOwners::kept(folder)
                         ? QString()
                         : FileSystemOwners::whyUntrusted(QStringLiteral("Folvane's record of the copies earlier "
                                                                         "exports made"),
                                                          folder);
    }
    return made;
}

bool updateMadeIn(const QString& recordFile, const QString& key, const QList<Made>& read, const QList<Made>& left,
                  QString* problem)
{
    return changeMadeIn(recordFile, key, [&](const QList<Made>& now) {
        // What the run left, then what others wrote since it read: theirs
        // stands for a name the run only kept as it read it, and yields to
        // a name the run wrote anew.
        QList<Made> merged;
        QSet<QString> written;
        for (const Made& made : left)
            if (!read.contains(made))
                written.insert(made.name.toLower());
        QSet<QString> theirs;
        for (const Made& made : now)
            if (!read.contains(made) && !left.contains(made) && !written.contains(made.name.toLower()))
                theirs.insert(made.name.toLower());
        for (const Made& made : left)
            if (!theirs.contains(made.name.toLower()))
                merged << made;
        for (const Made& made : now)
            if (!read.contains(made) && !left.contains(made) && !written.contains(made.name.toLower()))
                merged << made;
        return merged;
    }, problem);
}

bool setMadeIn(const QString& recordFile, const QString& key, const QList<Made>& made, QString* problem)
{
    return changeMadeIn(recordFile, key, [&](const QList<Made>&) { return made; }, problem);
}

bool changeMadeIn(const QString& recordFile, const QString& key,
                  const std::function<QList<Made>(const QList<Made>&)>& edit, QString* problem)
{
    std::lock_guard guard(recordLock());
    const auto fails = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return false;
    };
    if (recordFile.isEmpty())
        return fails(QStringLiteral("Folvane has no folder of its own to keep it in"));
    std::optional<QJsonObject> read = readRecord(recordFile);
    if (!read) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("The record of the used images exports could not be read, so it "
                                                "was not written"));
        return fails(QStringLiteral("the record of earlier exports could not be read, so it was left as it is"));
    }
    QJsonObject record = *std::move(read);
    QList<Made> standing;
    for (const QJsonValue& value : record.value(key).toArray())
        if (const std::optional<Made> one = fromJson(value))
            standing << *one;
    const QList<Made> made = edit(standing);
    if (made.isEmpty()) {
        record.remove(key);
    } else {
        QJsonArray files;
        for (const Made& one : made)
            files.append(toJson(one));
        record.insert(key, files);
    }
    // A folder not there now may be on a card taken out: its copies are
    // still the program's when the card comes back, so its entries stay
    // while there is room, and go first when there is not.
    QByteArray bytes = QJsonDocument(record).toJson(QJsonDocument::Compact);
    qsizetype size = bytes.size();
    for (auto it = record.begin(); size > kRoomyRecord && it != record.end();) {
        if (it.key() == key || QFileInfo(it.key()).isDir()) {
            ++it;
            continue;
        }
        // Its key, quoted, a colon, its array and a comma.
        size -= it.key().toUtf8().size() + 4 + QJsonDocument(it.value().toArray()).toJson(QJsonDocument::Compact).size();
        it = record.erase(it);
    }
    if (size != bytes.size())
        bytes = QJsonDocument(record).toJson(QJsonDocument::Compact);
    if (ProgramFolder::ensure().isEmpty())
        return fails(QStringLiteral("Folvane's own folder could not be made"));
    const StoreFileWrite::Outcome outcome =
        StoreFileWrite::replaceWhole(recordFile, bytes, ProgramFolder::kPrivateFile);
    if (!outcome.written) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("The record of the used images exports was not written: ")
                                 + outcome.problem());
        return fails(outcome.problem());
    }
    return true;
}

} // namespace UsedImagesRecord
