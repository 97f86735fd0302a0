#include "prefs/SupportMail.h"

#include "app/CrashReport.h"
#include "app/SettingsSource.h"
#include "app/StoreFileRead.h"
#include "prefs/Preferences.h"
#include "prefs/UnansweredRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLocale>

#include <atomic>

namespace {
const QString kPlaceholder = QStringLiteral("So we know who we're talking to");

QString megabytes(qint64 bytes)
{
    return QLocale::c().toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

enum class Part { Whole, Newest, First };

// The file's name and content, or nothing when it cannot be read or is no
// regular file (a pipe would hold the send for ever). A file longer than
// `bound` sends only its newest or its first lines within it, and
// `leftOut` gets a sentence saying so.
bool attach(MailMessage& message, QStringList& leftOut, const QString& what, const QString& path, bool redact,
            Part part, qint64 bound)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    QByteArray content;
    if (size <= bound) {
        content = file.read(bound);
    } else if (part == Part::Newest) {
        file.seek(size - bound);
        QByteArray tail = file.read(bound);
        // From the first whole line on.
        const qsizetype lineStart = tail.indexOf('\n');
        if (lineStart >= 0)
            tail.remove(0, lineStart + 1);
        content = QStringLiteral("[The older %1 of this log are left out.]\n").arg(megabytes(size - tail.size())).toUtf8()
                  + tail;
        leftOut << QStringLiteral("Of %1 (%2) only its newest %3 went.").arg(what, megabytes(size), megabytes(tail.size()));
    } else if (part == Part::First) {
        content = file.read(bound);
        // Up to the last whole line.
        const qsizetype lineEnd = content.lastIndexOf('\n');
        if (lineEnd >= 0)
            content.truncate(lineEnd + 1);
        leftOut << QStringLiteral("Of %1 (%2) only its first %3 went.").arg(what, megabytes(size), megabytes(content.size()));
    } else {
        leftOut << QStringLiteral("%1 (%2) was too large to send and was left out.")
                       .arg(what.left(1).toUpper() + what.mid(1), megabytes(size));
        return false;
    }
    message.attachments.append(
        MailAttachment{QFileInfo(path).fileName(), redact ? CrashReport::redactPreferences(content) : content});
    return true;
}

QString setting(const char* key)
{
    return SettingsSource::instance().value(QLatin1String(key));
}
const QString kKind = QStringLiteral("supportMail");
// Where an earlier version kept it: "1" when a mail may have gone.
const QString kPreferenceKey = QStringLiteral("SupportMailUnanswered");

SupportMail::Unanswered stateOf(const UnansweredRecords::Stored& stored)
{
    const QString state = stored.value.toObject().value(QLatin1String("state")).toString();
    if (state == QLatin1String("sending"))
        return SupportMail::Unanswered::Sending;
    if (state == QLatin1String("lost") || stored.fromPreferences == QLatin1String("1"))
        return SupportMail::Unanswered::Lost;
    return SupportMail::Unanswered::None;
}

bool setState(SupportMail::Unanswered state, QString* problem)
{
    return UnansweredRecords::change(
        kKind,
        [state](const UnansweredRecords::Stored&) {
            switch (state) {
            case SupportMail::Unanswered::Sending:
                return QJsonValue(QJsonObject{{QStringLiteral("state"), QStringLiteral("sending")}});
            case SupportMail::Unanswered::Lost:
                return QJsonValue(QJsonObject{{QStringLiteral("state"), QStringLiteral("lost")}});
            case SupportMail::Unanswered::None:
                break;
            }
            return QJsonValue();
        },
        kPreferenceKey, problem);
}

// Sends of this run whose answer has not been judged yet.
std::atomic<int> sendsOut{0};
} // namespace

SupportMail::Unanswered SupportMail::unanswered()
{
    return stateOf(UnansweredRecords::read(kKind, kPreferenceKey));
}

bool SupportMail::sendOut() { return sendsOut.load() > 0; }

bool SupportMail::sending(Unanswered* before, QString* problem)
{
    const Unanswered was = unanswered();
    if (before)
        *before = was;
    // A mail that may have gone stays one whatever this send does.
    if (was == Unanswered::Lost) {
        ++sendsOut;
        return true;
    }
    if (!setState(Unanswered::Sending, problem))
        return false;
    ++sendsOut;
    return true;
}

void SupportMail::answered(Told told, Unanswered before)
{
    if (sendsOut.load() > 0)
        --sendsOut;
    switch (told) {
    case Told::Sent:
        // Another send still out keeps its own record.
        setState(sendsOut.load() == 0 ? Unanswered::None : Unanswered::Sending, nullptr);
        break;
    case Told::Lost:
        setState(Unanswered::Lost, nullptr);
        break;
    case Told::NotSent:
        // Another send still out keeps its own record.
        if (sendsOut.load() == 0)
            setState(before == Unanswered::Lost ? Unanswered::Lost : Unanswered::None, nullptr);
        break;
    }
}

void SupportMail::settledByTheUser()
{
    if (sendsOut.load() == 0)
        setState(Unanswered::None, nullptr);
}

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

SupportMail::Contents SupportMail::gather(const Preferences& prefs, Contents contents)
{
    contents.settingsListing = prefs.getAllValues(&CrashReport::isSecretKey);
    contents.preferencesFile = prefs.preferencesFile();
    return contents;
}

SupportMail::Built SupportMail::build(const Contents& gathered)
{
    Built built;
    MailMessage& message = built.message;
    message.subject = QStringLiteral("Sending Settings from Folvane");
    message.from = gathered.sender;
    message.to = supportAddress();
    const QString preferencesFile = gathered.preferencesFile;
    // No store the program reads is larger than its read bound.
    attach(message, built.leftOut, QStringLiteral("the settings file"), preferencesFile, true, Part::Whole,
           StoreFileRead::kLargestStore);
    attach(message, built.leftOut, QStringLiteral("the album's project file"), gathered.projectFile, false,
           Part::First, kProjectHeadBytes);
    // The log grows for as long as the program is used; its newest lines
    // are the ones that tell what went wrong.
    attach(message, built.leftOut, QStringLiteral("the debug log"), gathered.debugLogFile, false, Part::Newest,
           kNewestLogBytes);
    message.body = gathered.note + QLatin1Char('\n');
    if (!built.leftOut.isEmpty())
        message.body += built.leftOut.join(QLatin1Char('\n')) + QLatin1Char('\n');
    message.body += gathered.settingsListing + QDir::fromNativeSeparators(QFileInfo(preferencesFile).absoluteFilePath());
    return built;
}

MailMessage SupportMail::build(const Preferences& prefs, const Contents& contents)
{
    return build(gather(prefs, contents)).message;
}

QString SupportMail::noMailServerText()
{
    return QStringLiteral("Your settings cannot be sent from this copy of Folvane: no mail server is set for mail to "
                          "support (\"supportMailServer\" and \"supportMailPort\" in settings.conf).");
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
