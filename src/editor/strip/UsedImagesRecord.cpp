#include "editor/strip/UsedImagesRecord.h"

#include "app/DebugLog.h"
#include "app/ProgramFolder.h"
#include "app/StoreFileRead.h"
#include "app/StoreFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace UsedImagesRecord {

namespace {

std::optional<Made> fromStat(const struct stat& st, const QString& name)
{
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    Made made;
    made.name = name;
    made.device = quint64(st.st_dev);
    made.inode = quint64(st.st_ino);
    made.size = qint64(st.st_size);
    made.changedNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + qint64(st.st_mtim.tv_nsec);
    return made;
}

// Numbers go as text: a JSON number holds no 64-bit inode exactly.
QJsonObject toJson(const Made& made)
{
    return QJsonObject{{QStringLiteral("name"), made.name},
                       {QStringLiteral("album"), made.album},
                       {QStringLiteral("device"), QString::number(made.device)},
                       {QStringLiteral("inode"), QString::number(made.inode)},
                       {QStringLiteral("size"), QString::number(made.size)},
                       {QStringLiteral("changed"), QString::number(made.changedNs)}};
}

std::optional<Made> fromJson(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    Made made;
    made.name = o.value(QStringLiteral("name")).toString();
    made.album = o.value(QStringLiteral("album")).toString();
    bool ok[4] = {};
    made.device = o.value(QStringLiteral("device")).toString().toULongLong(&ok[0]);
    made.inode = o.value(QStringLiteral("inode")).toString().toULongLong(&ok[1]);
    made.size = o.value(QStringLiteral("size")).toString().toLongLong(&ok[2]);
    made.changedNs = o.value(QStringLiteral("changed")).toString().toLongLong(&ok[3]);
    // A name that leads out of its folder is no file of the record's.
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || made.name.isEmpty() || made.name.contains(QLatin1Char('/'))
        || made.name == QLatin1String(".") || made.name == QLatin1String(".."))
        return std::nullopt;
    return made;
}

QJsonObject readRecord(const QString& file)
{
    if (file.isEmpty() || !QFileInfo::exists(file))
        return {};
    const StoreFileRead::Contents contents = StoreFileRead::read(file);
    if (!contents.text)
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(contents.text->toUtf8(), &error);
    return doc.isObject() ? doc.object() : QJsonObject();
}

} // namespace

std::optional<Made> identify(const QString& folder, const QString& name)
{
    struct stat st {};
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
    if (::lstat(path.constData(), &st) != 0)
        return std::nullopt;
    return fromStat(st, name);
}

std::optional<Made> identifyFollowing(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return fromStat(st, QFileInfo(path).fileName());
}

QString recordFile()
{
    const QString folder = ProgramFolder::path();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/used-images-exports.json");
}

QString folderKey(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(folder).absoluteFilePath() : canonical;
}

QString albumKey(const QString& projectFile)
{
    return folderKey(projectFile);
}

QList<Made> madeIn(const QString& recordFile, const QString& key)
{
    QList<Made> made;
    for (const QJsonValue& value : readRecord(recordFile).value(key).toArray())
        if (const std::optional<Made> one = fromJson(value))
            made << *one;
    return made;
}

bool setMadeIn(const QString& recordFile, const QString& key, const QList<Made>& made)
{
    if (recordFile.isEmpty())
        return false;
    QJsonObject record = readRecord(recordFile);
    // Folders that are gone are forgotten, so the record does not grow with
    // every album ever exported.
    for (auto it = record.begin(); it != record.end();)
        it = it.key() != key && !QFileInfo(it.key()).isDir() ? record.erase(it) : std::next(it);
    if (made.isEmpty()) {
        record.remove(key);
    } else {
        QJsonArray files;
        for (const Made& one : made)
            files.append(toJson(one));
        record.insert(key, files);
    }
    if (ProgramFolder::ensure().isEmpty())
        return false;
    const StoreFileWrite::Outcome outcome = StoreFileWrite::replaceWhole(
        recordFile, QJsonDocument(record).toJson(QJsonDocument::Compact), ProgramFolder::kPrivateFile);
    if (!outcome.written)
        DebugLog::ZSSaveDebugLog(QStringLiteral("The record of the used images exports was not written: ")
                                 + outcome.problem());
    return outcome.written;
}

} // namespace UsedImagesRecord
