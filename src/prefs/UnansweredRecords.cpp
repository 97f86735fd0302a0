#include "prefs/UnansweredRecords.h"

#include "app/DebugLog.h"
#include "app/ProgramFolder.h"
#include "app/StoreFileRead.h"
#include "app/StoreFileWrite.h"
#include "prefs/Preferences.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace {

const QString kFromPreferences = QStringLiteral("fromPreferences");
// The keys whose text was once taken over: never taken again, so records
// settled since do not come back from a store whose save failed.
const QString kTakenOver = QStringLiteral("takenOver");

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

// Where the system names no folder for the program: for the run.
QJsonObject& unstored()
{
    static QJsonObject records;
    return records;
}

struct Whole {
    QJsonObject records;
    // Why the file could not be read; nothing may be written over it then.
    QString problem;
};

Whole readWhole(const QString& path)
{
    if (path.isEmpty())
        return {unstored(), QString()};
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    StoreFileRead::Contents contents = StoreFileRead::read(path);
    if (!contents.text) {
        if (!contents.unusable)
            return {QJsonObject(), contents.problem};
        QString problem;
        const QString aside = StoreFileRead::setAside(path, &problem);
        DebugLog::ZSSaveDebugLog(QStringLiteral("The records of unanswered work could not be read (") + contents.problem
                                 + QStringLiteral("): ")
                                 + (aside.isEmpty() ? QStringLiteral("not set aside, ") + problem
                                                    : QStringLiteral("set aside as ") + aside));
        return aside.isEmpty() ? Whole{QJsonObject(), contents.problem} : Whole{};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(contents.text->toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && document.isObject())
        return {document.object(), QString()};
    QString problem;
    const QString aside = StoreFileRead::setAside(path, &problem);
    DebugLog::ZSSaveDebugLog(QStringLiteral("The records of unanswered work are no JSON object: ")
                             + (aside.isEmpty() ? QStringLiteral("not set aside, ") + problem
                                                : QStringLiteral("set aside as ") + aside));
    return aside.isEmpty() ? Whole{QJsonObject(), QStringLiteral("the file cannot be read")} : Whole{};
}

bool writeWhole(const QString& path, const QJsonObject& records, QString* problem)
{
    if (path.isEmpty()) {
        unstored() = records;
        return true;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir() && !ProgramFolder::makePrivateFolder(folder)) {
        if (problem)
            *problem = QStringLiteral("its folder cannot be made");
        return false;
    }
    const StoreFileWrite::Outcome outcome = StoreFileWrite::replaceStore(
        path, QJsonDocument(records).toJson(QJsonDocument::Indented), ProgramFolder::kPrivateFile);
    if (!outcome.written) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("The records of unanswered work could not be written: ")
                                 + outcome.problem());
        if (problem)
            *problem = outcome.problem();
        return false;
    }
    return true;
}

} // namespace

namespace UnansweredRecords {

QString file()
{
    const QString folder = ProgramFolder::path();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(kFileName);
}

Stored read(const QString& kind, const QString& preferenceKey)
{
    std::lock_guard guard(lock());
    const QJsonObject records = readWhole(file()).records;
    Stored stored;
    stored.value = records.value(kind);
    if (!preferenceKey.isEmpty())
        stored.fromPreferences = records.value(kFromPreferences).toObject().value(preferenceKey).toString();
    return stored;
}

bool change(const QString& kind, const std::function<QJsonValue(const Stored&)>& edit, const QString& preferenceKey,
            QString* problem)
{
    std::lock_guard guard(lock());
    const QString path = file();
    Whole whole = readWhole(path);
    if (!whole.problem.isEmpty()) {
        if (problem)
            *problem = whole.problem;
        return false;
    }
    QJsonObject& records = whole.records;
    Stored stored;
    stored.value = records.value(kind);
    QJsonObject taken = records.value(kFromPreferences).toObject();
    if (!preferenceKey.isEmpty())
        stored.fromPreferences = taken.value(preferenceKey).toString();
    const QJsonValue changed = edit(stored);
    if (changed.isUndefined() || changed.isNull())
        records.remove(kind);
    else
        records.insert(kind, changed);
    if (!preferenceKey.isEmpty() && taken.contains(preferenceKey)) {
        taken.remove(preferenceKey);
        if (taken.isEmpty())
            records.remove(kFromPreferences);
        else
            records.insert(kFromPreferences, taken);
    }
    return writeWhole(path, records, problem);
}

QStringList preferenceKeys()
{
    return {QStringLiteral("GalvoUnansweredWork"), QStringLiteral("GalleryUnansweredSpreads"),
            QStringLiteral("SupportMailUnanswered")};
}

void takeOver(Preferences& prefs, const QStringList& keys)
{
    QStringList found;
    for (const QString& key : keys)
        if (!prefs.getValue(key).toString().isEmpty())
            found << key;
    if (found.isEmpty())
        return;
    {
        std::lock_guard guard(lock());
        const QString path = file();
        Whole whole = readWhole(path);
        if (!whole.problem.isEmpty())
            return; // the preferences keep them until the file can be written
        QJsonObject& records = whole.records;
        QJsonObject taken = records.value(kFromPreferences).toObject();
        QJsonArray takenOver = records.value(kTakenOver).toArray();
        bool changed = false;
        for (const QString& key : std::as_const(found)) {
            if (takenOver.contains(key))
                continue;
            taken.insert(key, prefs.getValue(key).toString());
            takenOver << key;
            changed = true;
        }
        if (changed) {
            records.insert(kFromPreferences, taken);
            records.insert(kTakenOver, takenOver);
            if (!writeWhole(path, records, nullptr))
                return; // kept in the preferences, taken over at a later start
        }
    }
    for (const QString& key : std::as_const(found))
        prefs.DeleteValue(key);
    prefs.save();
}

void clear()
{
    std::lock_guard guard(lock());
    unstored() = QJsonObject();
    const QString path = file();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        QFile::remove(path);
}

} // namespace UnansweredRecords
