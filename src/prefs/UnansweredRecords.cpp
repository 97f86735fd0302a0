#include "prefs/UnansweredRecords.h"

#include "app/Answers.h"
#include "app/DebugLog.h"
#include "app/FileProbes.h"
#include "app/ProgramFolder.h"
#include "app/StoreFileRead.h"
#include "app/StoreFileWrite.h"
#include "prefs/Preferences.h"

#include <QDir>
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

// The file could not be used as records: it goes aside, kept, and the
// photographer hears what was set aside and what is no longer known; one
// that cannot be moved stays, and no record is written over it.
Whole setAside(const QString& path, const QString& problem)
{
    QString why;
    const QString aside = StoreFileRead::setAside(path, &why);
    const QString file = QDir::toNativeSeparators(path);
    DebugLog::ZSSaveDebugLog(QStringLiteral("The records of unanswered work could not be read (") + problem
                             + QStringLiteral("): ")
                             + (aside.isEmpty() ? QStringLiteral("not set aside, ") + why
                                                : QStringLiteral("set aside as ") + aside));
    if (aside.isEmpty()) {
        StoreFileRead::tellOnce(
            QStringLiteral("Folvane cannot read its record of the work it sent to Galvo, a gallery or support whose "
                           "answer has not come, %1 (%2), nor move it aside (%3). It sends no such work until it can "
                           "keep a record of it: move the file away, and Folvane starts a new record.")
                .arg(file, problem, why));
        return {QJsonObject(), problem};
    }
    MessageSink::show(
        QStringLiteral("Folvane could not read its record of the work it sent to Galvo, a gallery or support whose "
                       "answer has not come, %1 (%2). It was kept as %3, and Folvane starts a new record. The work "
                       "it recorded is no longer known: an album, a spread or a mail sent then may have arrived, "
                       "and an Upload or a Send may make it again without asking.")
            .arg(file, problem, QDir::toNativeSeparators(aside)));
    return {};
}

Whole readWhole(const QString& path)
{
    if (path.isEmpty())
        return {unstored(), QString()};
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    StoreFileRead::Contents contents = StoreFileRead::read(path);
    if (!contents.text)
        return contents.unusable ? setAside(path, contents.problem) : Whole{QJsonObject(), contents.problem};
    // The program never writes an empty record (no records are "{}").
    if (contents.text->isEmpty())
        return setAside(path, QStringLiteral("it is empty"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(contents.text->toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && document.isObject())
        return {document.object(), QString()};
    return setAside(path, error.error == QJsonParseError::NoError ? QStringLiteral("it holds no JSON object")
                                                                  : QStringLiteral("it is no JSON: ") + error.errorString());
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
    // A save killed before its rename left its temporary file beside the
    // records; a start clears it.
    if (const QString path = file(); !path.isEmpty())
        Globals::removeStaleSaveFiles(path);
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
