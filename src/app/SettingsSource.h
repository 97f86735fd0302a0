#pragma once
// Values the program needs but does not hard-code: the maker's server
// address, the relay access value, cipher keys, support and mail settings.
// Read, in order of precedence, from
//   1. the environment: FOLVANE_SETTING_<KEY> (key upper-cased), for tests;
//   2. "settings.conf" in the user's Folvane config folder (private, 0600);
//   3. the defaults shipped with the program (defaults.conf in resources).
// Files hold one "key=value" per line; '#' starts a comment line.
// Values from here are never written to the debug log.
#include <QHash>
#include <QMutex>
#include <QString>

class SettingsSource {
public:
    static SettingsSource& instance();

    // The value for the key (compared without regard to case), or fallback.
    QString value(const QString& key, const QString& fallback = QString()) const;
    bool contains(const QString& key) const;
    // The text with the values of the secret settings (relay access value,
    // support mail account, the shipped cipher key) replaced by "[removed]":
    // what goes into a log passes through here.
    QString withoutSecrets(const QString& text) const;

    // Re-reads the files (called at start, and by tests after changing them).
    // A user's file that is no regular file or larger than any settings
    // file (StoreFileRead::kLargestStore) is not read but set aside.
    void reload();
    // What the user is to be told of the last reading (a file set aside),
    // once: empty text when nothing, or when it was taken before. The
    // settings may be read first on any thread; the start tells it.
    QString takeNotice();
    // The user's settings file path.
    static QString userSettingsPath();
    // Where the shipped defaults come from; tests may point elsewhere.
    void setDefaultsPath(const QString& path);

private:
    SettingsSource();
    void readFile(const QString& path, QHash<QString, QString>& into) const;
    void readUserFile();

    mutable QMutex m_mutex;
    QString m_defaultsPath;
    QHash<QString, QString> m_defaults;
    QHash<QString, QString> m_user;
    QString m_notice;
};
