#include "prefs/SupportMail.h"

#include "app/CrashReport.h"
#include "app/SettingsSource.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {
const QString kPlaceholder = QStringLiteral("So we know who we're talking to");

// The file's name and content, or nothing when it cannot be read. With a
// newest part given, a longer file sends only its last lines within it.
bool attach(MailMessage& message, const QString& path, bool redact, qint64 newestPart = 0)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray content;
    if (newestPart > 0 && file.size() > newestPart) {
        const qint64 left = file.size() - newestPart;
        file.seek(left);
        QByteArray tail = file.read(newestPart);
        // From the first whole line on.
        const qsizetype lineStart = tail.indexOf('\n');
        if (lineStart >= 0)
            tail.remove(0, lineStart + 1);
        content = QStringLiteral("[The older %1 MB of this log are left out.]\n")
                      .arg(QLocale::c().toString(double(file.size() - tail.size()) / (1024.0 * 1024.0), 'f', 1))
                      .toUtf8()
                  + tail;
    } else {
        content = file.readAll();
    }
    message.attachments.append(
        MailAttachment{QFileInfo(path).fileName(), redact ? CrashReport::redactPreferences(content) : content});
    return true;
}

QString setting(const char* key)
{
    return SettingsSource::instance().value(QLatin1String(key));
}
} // namespace

QString SupportMail::addressProblem(const QString& typed)
{
    if (typed.isEmpty() || typed.compare(kPlaceholder, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Please enter your email address so we know who you are.");
    // The address goes into a header and an SMTP command: no line breaks,
    // control characters or angle brackets.
    if (!typed.contains(QLatin1Char('@')) || !typed.contains(QLatin1Char('.')) || !isSafeHeaderText(typed)
        || typed.contains(QLatin1Char('<')) || typed.contains(QLatin1Char('>')))
        return QStringLiteral("That doesn't look like an email address");
    return QString();
}

MailMessage SupportMail::build(const Preferences& prefs, const Contents& contents)
{
    MailMessage message;
    message.subject = QStringLiteral("Sending Settings from Folvane");
    message.from = contents.sender;
    message.to = supportAddress();
    const QString preferencesFile = prefs.preferencesFile();
    message.body = contents.note + QLatin1Char('\n') + prefs.getAllValues(&CrashReport::isSecretKey)
        + QDir::fromNativeSeparators(QFileInfo(preferencesFile).absoluteFilePath());
    attach(message, preferencesFile, true);
    attach(message, contents.projectFile, false);
    // The log grows for as long as the program is used; its newest lines
    // are the ones that tell what went wrong.
    attach(message, contents.debugLogFile, false, SupportMail::kNewestLogBytes);
    return message;
}

SmtpAccount SupportMail::account()
{
    SmtpAccount account;
    account.host = setting("supportMailServer");
    account.port = setting("supportMailPort").toInt();
    account.implicitTls = setting("supportMailTls").compare(QLatin1String("smtps"), Qt::CaseInsensitive) == 0;
    account.user = setting("supportMailUser");
    account.password = setting("supportMailPassword");
    account.caFile = setting("supportMailCaFile");
    return account;
}

QString SupportMail::supportAddress()
{
    return setting("supportMailAddress");
}
