#include "shell/BuildInfo.h"

#include <QDateTime>
#include <QLocale>

int BuildInfo::majorVersion() { return FOLVANE_VERSION_MAJOR; }
int BuildInfo::minorVersion() { return FOLVANE_VERSION_MINOR; }
int BuildInfo::fixVersion() { return FOLVANE_VERSION_PATCH; }

QString BuildInfo::longVersion()
{
    return QStringLiteral("%1.%2.%3").arg(majorVersion()).arg(minorVersion()).arg(fixVersion());
}

QString BuildInfo::buildDate()
{
    // __DATE__ is "Mmm dd yyyy" (day padded with a blank), __TIME__ "hh:mm:ss".
    const QString text = QString::fromLatin1(__DATE__ " " __TIME__).simplified();
    const QDateTime built = QLocale::c().toDateTime(text, QStringLiteral("MMM d yyyy HH:mm:ss"));
    return built.isValid() ? built.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : text;
}
