#include "app/CrashReport.h"

#include "app/ServerAddress.h"
#include "app/SettingsSource.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

namespace CrashReport {

QString operatingSystemText(const QString& productType, const QString& productName,
                            const QString& productVersion, const QString& kernelVersion)
{
    if (productType == QLatin1String("macos") || productType == QLatin1String("osx")) {
        const QStringList parts = productVersion.split(QLatin1Char('.'));
        const int major = parts.value(0).toInt();
        const int minor = parts.value(1).toInt();
        const int fix = parts.value(2).toInt();
        QString name = QStringLiteral("Mac OS");
        if (major == 10) {
            static const char* const cats[] = {"Mac OSX Chetaah", "Mac OSX Puma", "Mac OSX Jaguar",
                                               "Mac OSX Panther", "Mac OSX Tiger", "Mac OSX Leopard",
                                               "Mac OSX Snow Leopard", "Mac OSX Lion"};
            name = minor >= 0 && minor <= 7 ? QString::fromLatin1(cats[minor]) : QStringLiteral("Mac OSX");
        }
        return QStringLiteral("%1 %2.%3.%4").arg(name).arg(major).arg(minor).arg(fix);
    }
    return productName + QStringLiteral(" (kernel ") + kernelVersion + QLatin1Char(')');
}

QString currentOperatingSystemText()
{
    return operatingSystemText(QSysInfo::productType(), QSysInfo::prettyProductName(),
                               QSysInfo::productVersion(), QSysInfo::kernelVersion());
}

QString versionTag(int major, int minor, int fix)
{
    return QStringLiteral("VQ Crashlog Version: %1.%2%3").arg(major).arg(minor).arg(fix);
}

QString reportText(const Details& d)
{
    QStringList lines;
    lines << QStringLiteral("Date: ") + d.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
          << QStringLiteral("Error ") + d.kind + QStringLiteral(" occured.")
          << d.message
          << QString()
          << QStringLiteral("System Information:")
          << QStringLiteral("Operating System ") + d.operatingSystem
          << QStringLiteral("Rerod Version ") + d.longVersion
          << QStringLiteral("Build Date ") + d.buildDate
          << QString()
          << QStringLiteral("Call Stack:");
    lines << d.callStack;
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool isSecretKey(const QString& key)
{
    const QString lower = key.toLower();
    for (const char* word : {"password", "passwd", "passcode", "token", "secret"})
        if (lower.contains(QLatin1String(word)))
            return true;
    // "PIN" as a word of the key: clientPIN, pinCode, Pin, pin_number.
    static const QRegularExpression pinWord(QStringLiteral("(?:^|[^A-Za-z])(?:pin|Pin|PIN)(?![a-z])|(?<=[a-z])(?:Pin|PIN)(?![a-z])"));
    if (pinWord.match(key).hasMatch())
        return true;
    // Gallery account records: "gallery" + description + field name.
    if (lower.startsWith(QLatin1String("gallery")) && (lower.endsWith(QLatin1String("at")) || lower.endsWith(QLatin1String("ats"))))
        return true;
    return false;
}

QByteArray redactPreferences(const QByteArray& fileContent)
{
    static const QByteArray itemMark = "<PreferenceItem>";
    static const QByteArray valueMark = "<PreferenceValue>";
    QByteArray out;
    out.reserve(fileContent.size());
    qsizetype pos = 0;
    while (true) {
        const qsizetype itemAt = fileContent.indexOf(itemMark, pos);
        const qsizetype pieceEnd = itemAt < 0 ? fileContent.size() : itemAt;
        QByteArray piece = fileContent.mid(pos, pieceEnd - pos);
        const qsizetype valueAt = piece.indexOf(valueMark);
        if (valueAt >= 0) {
            const QString key = QString::fromUtf8(piece.left(valueAt)).trimmed();
            if (isSecretKey(key)) {
                // Keep the line end that follows the value.
                QByteArray value = piece.mid(valueAt + valueMark.size());
                qsizetype keep = value.size();
                while (keep > 0 && (value[keep - 1] == '\n' || value[keep - 1] == '\r'))
                    --keep;
                piece = piece.left(valueAt + valueMark.size()) + value.mid(keep);
            }
        }
        out += piece;
        if (itemAt < 0)
            break;
        out += itemMark;
        pos = itemAt + itemMark.size();
    }
    return out;
}

Form buildForm(const QString& tag, const QString& report, const std::optional<QString>& attachment)
{
    const SettingsSource& settings = SettingsSource::instance();
    Form form;
    form << qMakePair(QStringLiteral("to_email"), settings.value(QStringLiteral("crashReportToEmail")))
         << qMakePair(QStringLiteral("testing"), settings.value(QStringLiteral("relayAccessValue")))
         << qMakePair(QStringLiteral("subject"), tag)
         << qMakePair(QStringLiteral("body"), tag + QLatin1Char('\n') + report)
         << qMakePair(QStringLiteral("from_email"), settings.value(QStringLiteral("crashReportFromEmail")));
    if (attachment)
        form << qMakePair(QStringLiteral("attach"), *attachment);
    return form;
}

QString relayUrl()
{
    return ServerAddress::value() + QStringLiteral("/crm_scripts/common/emailthebizness.php");
}

bool isAcceptableRelay(const QString& url)
{
    const QUrl u(url);
    if (!u.isValid() || u.host().isEmpty())
        return false;
    if (u.scheme() == QLatin1String("https"))
        return true;
    return u.scheme() == QLatin1String("http")
        && (u.host() == QLatin1String("127.0.0.1") || u.host() == QLatin1String("localhost") || u.host() == QLatin1String("::1"));
}

} // namespace CrashReport
