#pragma once
// The crash report: a plain-text account of an exception that nothing
// caught, posted with the user's preferences file (its secrets emptied) to
// the maker's e-mail relay.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace CrashReport {

// Field name and contents, in the order they are sent.
using Form = QList<QPair<QString, QString>>;

struct Details {
    QDateTime when;
    QString kind;          // the exception's class name, e.g. "NilObjectException"
    QString message;
    QString operatingSystem;
    QString longVersion;   // "2.1.4"
    QString buildDate;     // SQL form
    QStringList callStack; // as the exception recorded it
};

// "Mac OSX Lion 10.7.5" style names for macOS; elsewhere the system's
// product name and kernel version.
QString operatingSystemText(const QString& productType, const QString& productName,
                            const QString& productVersion, const QString& kernelVersion);
QString currentOperatingSystemText();

// "VQ Crashlog Version: 2.14" for version 2.1.4.
QString versionTag(int major, int minor, int fix);

// The report's lines, each ended by "\n".
QString reportText(const Details& details);

// True for preference keys that hold a credential: any key naming a
// password, passcode, token, secret or PIN, and the access fields ("at",
// "ats") of gallery accounts.
bool isSecretKey(const QString& key);

// The preferences file's text with the values of secret records emptied;
// keys, order and every other byte unchanged.
QByteArray redactPreferences(const QByteArray& fileContent);

// The form in its field order: to_email, testing, subject, body,
// from_email and, when given, attach.
Form buildForm(const QString& versionTag, const QString& report, const std::optional<QString>& attachment);

// "<serverAddress>/crm_scripts/common/emailthebizness.php"
QString relayUrl();

// The report goes out over HTTPS only (plain HTTP is accepted for the
// loopback address, where tests run their fake relay).
bool isAcceptableRelay(const QString& url);

} // namespace CrashReport
