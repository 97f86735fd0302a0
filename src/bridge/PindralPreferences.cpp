#include "bridge/PindralPreferences.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "app/FileProbes.h"
#include "app/StoreFileRead.h"
#include "app/FileErrors.h"
#include "app/WholeFile.h"
#include "bridge/PindralFileBytes.h"
#include "prefs/PreferenceFileFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>

namespace {

const QString& itemMarker() { return PreferenceFileFormat::itemMarker; }
const QString& valueMarker() { return PreferenceFileFormat::valueMarker; }

// The sibling reads its file by the two markers alone: text holding one
// would cut a record in two.
bool holdsMarker(const QString& text)
{
    return text.contains(itemMarker(), Qt::CaseInsensitive) || text.contains(valueMarker(), Qt::CaseInsensitive);
}

bool sameKey(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString readWhole(const QString& path)
{
    if (path.isEmpty())
        throw NilObjectException(QStringLiteral("The Pindral preferences file is not known"));
    StoreFileRead::Contents contents = StoreFileRead::read(path, StoreFileRead::Bytes::Utf8OrLatin1);
    if (!contents.text)
        throw IOException(QStringLiteral("The Pindral preferences file cannot be read: ") + path + QStringLiteral(" (")
                          + contents.problem + QLatin1Char(')'));
    return *std::move(contents.text);
}

} // namespace

PindralPreferences::PindralPreferences()
{
    bool found = false;
    for (int attempt = 0; attempt < kFileAttempts && !found; ++attempt)
        found = initializePreferenceFile();
    if (!found)
        throw IOException(QStringLiteral("The Pindral preferences file cannot be created: ") + preferencesFile);

    // The sibling's own file: a byte that is not UTF-8 (a name with an
    // accent its older versions wrote in Latin-1) is read as that letter,
    // never a reason to set the file aside.
    const StoreFileRead::Contents contents = StoreFileRead::read(preferencesFile, StoreFileRead::Bytes::Utf8OrLatin1);
    // One this user may not trust (another user's, or one others can
    // write) names no program to start, and is the sibling's to keep: it
    // stays where it is, unread, below.
    if (!contents.text && contents.unusable && !contents.untrusted) {
        startAfresh(contents.problem);
        return;
    }
    if (!contents.text) {
        // Not read, for a reason that may pass (its permissions, the file
        // busy, a fault of the disk), or not a file at all: it is not this
        // store's to move. It stays where it is and is never written; the
        // store has no dictionary.
        Answers::notice(QStringLiteral("The Pindral preferences file ") + QDir::toNativeSeparators(preferencesFile)
                        + QStringLiteral(" could not be read (") + contents.problem
                        + QStringLiteral("). Folvane leaves it as it is and uses no Pindral settings."));
        return;
    }
    m_dict.emplace();
    // What it set in the file goes back in the file's own encoding.
    m_oneByteFile = !PindralFileBytes::isUtf8(contents.bytes);
    for (const PindralFileBytes::Record& record : PindralFileBytes::records(contents.bytes)) {
        // Neither part is trimmed: the value keeps the line end that
        // closes its record until it is read out or written back.
        preferenceItemNamesList.append(record.key);
        m_dict->putAsRead(record.key, record.value, record.keyBytes, record.valueBytes);
    }
    templateList = getSavedTemplateNames();
}

void PindralPreferences::startAfresh(const QString& problem)
{
    // Larger than any settings file: set aside under a name the user is
    // told, never written over.
    const QString file = QDir::toNativeSeparators(preferencesFile);
    QString why;
    const QString aside = StoreFileRead::setAside(preferencesFile, &why);
    if (aside.isEmpty()) {
        // Left where it is and never written: the store has no dictionary.
        Answers::notice(QStringLiteral("The Pindral preferences file ") + file + QStringLiteral(" could not be read (")
                        + problem + QStringLiteral(") nor moved aside (") + why
                        + QStringLiteral("). Folvane leaves it as it is and uses no Pindral settings."));
        return;
    }
    bool found = false;
    for (int attempt = 0; attempt < kFileAttempts && !found; ++attempt)
        found = initializePreferenceFile();
    if (found)
        m_dict.emplace();
    Answers::notice(QStringLiteral("The Pindral preferences file ") + file + QStringLiteral(" could not be read (")
                    + problem + QStringLiteral("). It was kept as ") + QDir::toNativeSeparators(aside)
                    + QStringLiteral(" and Pindral's settings start empty."));
}

bool PindralPreferences::initializePreferenceFile()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) {
        Answers::notice(QStringLiteral("The user preferences directory is not found on this computer!"));
        throw NilObjectException(QStringLiteral("No user preferences folder"));
    }
    const QString folder = QDir(base).filePath(QStringLiteral("Pindral"));
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    if (QFileInfo::exists(folder))
        preferencesFile = QDir(folder).filePath(QStringLiteral("preferences.txt"));
    if (!preferencesFile.isEmpty() && QFileInfo::exists(preferencesFile))
        return true;

    prefrencesisblank = true;
    if (preferencesFile.isEmpty())
        throw NilObjectException(QStringLiteral("The Pindral preferences folder cannot be created: ") + folder);
    QFile file(preferencesFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // The sibling keeps its settings here: the file is the user's alone.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.close();
    return true;
}

QString PindralPreferences::decode(const QString& text) const
{
    return text.trimmed();
}

QString PindralPreferences::encode(const QString& text) const
{
    return text.trimmed();
}

const PindralPreferences::Entry* PindralPreferences::find(const QString& key) const
{
    return m_dict ? m_dict->find(key) : nullptr;
}

QString PindralPreferences::getValue(const QString& key) const
{
    const Entry* entry = find(key);
    return entry ? decode(entry->value).trimmed() : QString();
}

void PindralPreferences::setValue(const QString& key, const QVariant& value)
{
    if (!m_dict)
        return;
    const QString text = encode(value.toString());
    if (holdsMarker(key) || holdsMarker(text)) {
        qWarning("Pindral preferences: a key or value holding a record marker was refused (key \"%s\")",
                 qPrintable(key.left(80)));
        return;
    }
    // A file an older, one-byte version of the sibling wrote takes no
    // other encoding: what its Latin-1 cannot hold is not stored, and the
    // photographer hears so, once for each setting.
    const Entry* standing = find(key);
    if (!PindralFileBytes::encoded(text, m_oneByteFile)
        || (!standing && !PindralFileBytes::encoded(key, m_oneByteFile))) {
        if (!m_toldUnstorable.contains(key.toCaseFolded())) {
            m_toldUnstorable.insert(key.toCaseFolded());
            // Letters Latin-1 has can still be refused: their bytes would
            // read back as other letters ("Ã©" as "é").
            const QString setting = QStringLiteral("the setting \"") + key + QStringLiteral("\" = \"") + text.left(200)
                                    + QLatin1Char('"');
            const bool beyond = !PindralFileBytes::inLatin1(text) || (!standing && !PindralFileBytes::inLatin1(key));
            Answers::notice(QStringLiteral("The Pindral preferences file ") + QDir::toNativeSeparators(preferencesFile)
                            + (beyond ? QStringLiteral(" is written in Latin-1, which cannot hold ") + setting
                                      : QStringLiteral(" is written in Latin-1, in which ") + setting
                                            + QStringLiteral(" would read back as other letters"))
                            + QStringLiteral(". Folvane leaves that setting as the file has it."));
        }
        return;
    }
    const bool listed = std::any_of(preferenceItemNamesList.cbegin(), preferenceItemNamesList.cend(),
                                    [&](const QString& name) { return sameKey(name, key); });
    if (!listed)
        preferenceItemNamesList.append(key);
    m_dict->put(key, text);
}

void PindralPreferences::DeleteValue(const QString& key)
{
    if (!m_dict)
        return;
    m_dict->remove(key);
    for (qsizetype i = 0; i < preferenceItemNamesList.size(); ++i) {
        if (sameKey(preferenceItemNamesList.at(i), key)) {
            preferenceItemNamesList.removeAt(i);
            break;
        }
    }
}

QString PindralPreferences::getAllValues() const
{
    QString text;
    if (!m_dict)
        return text;
    for (const Entry& entry : m_dict->entries())
        text += entry.key + QStringLiteral(" = ") + entry.value.trimmed() + QLatin1Char('\n');
    return text;
}

void PindralPreferences::save()
{
    if (m_dict) {
        // The file is made sure of first and then replaced whole in one step,
        // so the sibling never finds it missing or cut short.
        bool found = false;
        for (int attempt = 0; attempt < kFileAttempts && !found; ++attempt) {
            found = initializePreferenceFile();
            if (!found)
                qWarning("Error code: %d", int(QFile(preferencesFile).error()));
        }
        if (!found)
            throw IOException(QStringLiteral("The Pindral preferences file cannot be created: ") + preferencesFile);
        // A save that deleted the file first would have it made anew here;
        // this one keeps it until the rename, and the flag says the same.
        prefrencesisblank = true;

        // Each key and value the file held goes back as the bytes it was
        // read from; what was set since, in the file's encoding.
        QByteArray bytes;
        for (const Entry& entry : m_dict->entries()) {
            bytes += itemMarker().toLatin1();
            // (setValue stores nothing the file's encoding cannot hold.)
            bytes += entry.keyBytes ? *entry.keyBytes
                                    : PindralFileBytes::encoded(entry.key, m_oneByteFile).value_or(QByteArray());
            bytes += valueMarker().toLatin1();
            bytes += entry.valueBytes
                         ? *entry.valueBytes
                         : PindralFileBytes::encoded(entry.value.trimmed(), m_oneByteFile).value_or(QByteArray());
            bytes += '\r';
        }
        const SaveOutcome outcome = replaceFile(bytes);
        if (!outcome.refused.isEmpty()) {
            // More than the next reading of the file takes, or a link where
            // the file is: it stays as it was, and the store keeps its
            // values in memory.
            const QString message = QStringLiteral("The Pindral preferences were not saved to ")
                                    + QDir::toNativeSeparators(preferencesFile) + QStringLiteral(": ") + outcome.refused
                                    + QStringLiteral(". The file keeps the settings saved before.");
            qWarning("%s", qPrintable(message));
            Answers::notice(message);
        } else if (!outcome.problem.isEmpty()) {
            const QString code = QString::number(outcome.error);
            const QString message = QStringLiteral("IO Exception - Writing Preferences - LastErrorCode :") + code
                + outcome.problem + QStringLiteral(". Error Code: ") + code;
            qWarning("%s (%s)", qPrintable(message), qPrintable(preferencesFile));
            Answers::notice(message);
        }
    }
    templateList = getSavedTemplateNames();
}

PindralPreferences::SaveOutcome PindralPreferences::replaceFile(const QByteArray& bytes) const
{
    SaveOutcome outcome;
    outcome.refused = StoreFileRead::sizeProblem(bytes.size(), true);
    if (!outcome.refused.isEmpty())
        return outcome;
    // The sibling's file, replaced whole through a file beside it that
    // takes its place once on the disk: it keeps its permissions (and its
    // owner where the system lets it), and a link where it stands is
    // neither replaced nor written through, as the file it leads to may be
    // anyone's.
    WholeFile::Writer file(preferencesFile);
    QString reason = file.open();
    int error = file.error();
    if (reason.isEmpty()) {
        errno = 0;
        if (file.device().write(bytes) != bytes.size()) {
            error = errno;
            reason = FileErrors::reasonOf(error, file.device().errorString());
        } else {
            reason = file.commit();
            error = file.error();
        }
    }
    if (reason.isEmpty())
        return outcome;
    if (error == ELOOP) {
        outcome.refused = QStringLiteral("it is a link, and Folvane writes neither the link nor the file it leads to");
        return outcome;
    }
    outcome.error = error;
    outcome.problem = reason;
    return outcome;
}

QString PindralPreferences::baseFolder() const
{
    if (preferencesFile.isEmpty())
        throw NilObjectException(QStringLiteral("The Pindral preferences file is not known"));
    return QFileInfo(preferencesFile).absolutePath();
}

QString PindralPreferences::getPreferencesFolder() const
{
    const QString folder = baseFolder();
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    return folder;
}

QStringList PindralPreferences::getSavedTemplateNames() const
{
    const QString text = readWhole(preferencesFile);
    const QString marker = QStringLiteral("name") + valueMarker();
    QStringList names;
    for (const QString& piece : text.split(itemMarker())) {
        const qsizetype at = piece.indexOf(marker, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        const QString rest = piece.mid(at + marker.size());
        const qsizetype next = rest.indexOf(marker, 0, Qt::CaseInsensitive);
        const QString value = next < 0 ? rest : rest.left(next);
        // A name counts only where the sibling's line end (a carriage
        // return) closes it.
        const qsizetype cr = value.indexOf(QLatin1Char('\r'));
        if (cr >= 1)
            names.append(value.left(cr));
    }
    return names;
}
