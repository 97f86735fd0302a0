#include "app/ServerAddress.h"

#include "app/SettingsSource.h"

namespace ServerAddress {

QString value()
{
    QString server = SettingsSource::instance().value(QStringLiteral("serverAddress")).trimmed();
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server;
}

bool isSet() { return !value().isEmpty(); }

QString missingText()
{
    return QStringLiteral("No server address is set: \"serverAddress\" in settings.conf.");
}

QString missingCause()
{
    return QStringLiteral("no server address is set (\"serverAddress\" in settings.conf)");
}

} // namespace ServerAddress
