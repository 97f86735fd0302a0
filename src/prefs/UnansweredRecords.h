#pragma once
// The records of work Folvane sent whose answer may be lost (an album made
// on Galvo, a client's e-mail, a password reset, spreads sent to a gallery,
// the mail to support), and the album files saved linked to a Galvo album,
// which the questions about Galvo's albums ask: kept in a file of their own,
// "unanswered-work.json" in the program's folder, apart from the settings. They are no settings:
// Restore Defaults forgets every setting and deletes the preferences file,
// and what Folvane knows of the work it sent stays.
//
// Each kind of work keeps one JSON value under its own name. A change reads
// the file, makes the change and writes the file whole (a temporary file,
// synced to the disk, renamed over the old one) under one lock, so when it
// returns true the record is on the disk: a kill, a log-out or a crash after
// it leaves the record. Work is sent only once its record is written.
//
// Any thread may call; the lock covers each read and each change. Where the
// system names no folder for the program, the records live for the run.
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <functional>

class Preferences;

namespace UnansweredRecords {

// The file's name in the program's folder.
inline constexpr const char* kFileName = "unanswered-work.json";

// What is kept for one kind: its value, and the text an earlier version of
// Folvane kept in the preference store under the key named in `read`
// (empty when none is left to take over).
struct Stored {
    QJsonValue value;
    QString fromPreferences;
};

// The kind's value ("galvo", "galvoLinks", "gallery", "supportMail"); `preferenceKey`
// names where an earlier version kept its records.
Stored read(const QString& kind, const QString& preferenceKey = QString());

// Replaces the kind's value by what `edit` makes of what is kept (the text
// taken over from the preferences is dropped in the same write, the edit
// having had it). False, with the reason in `problem`, when the file could
// not be written: then nothing changed, on the disk or for later reads.
bool change(const QString& kind, const std::function<QJsonValue(const Stored&)>& edit,
            const QString& preferenceKey = QString(), QString* problem = nullptr);

// The file's path; empty when the system names no folder for the program.
QString file();

// Takes the records an earlier version kept in the preference store (under
// the given keys) into the file, once: each key is removed from the store,
// and the store saved, only after the file holding its text is written. A
// key taken over before is only removed.
void takeOver(Preferences& prefs, const QStringList& keys);

// The keys under which earlier versions kept records in the preferences.
QStringList preferenceKeys();

// Forgets every record, the file's too (tests).
void clear();

} // namespace UnansweredRecords
