// Feeds arbitrary bytes to the settings source as the user's "settings.conf"
// and looks up every setting the program reads, and a few odd keys: nothing
// may crash, and a key counts as present exactly when it gives a value.
#include "FuzzSupport.h"

#include "app/SettingsSource.h"

#include <QStringList>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::setUp();
    static const QStringList keys = {
        "serverAddress",        "websiteAddress",    "relayAccessValue",    "crashReportToEmail",
        "crashReportFromEmail", "passwordCipherKey", "zenfolioApiEndpoint", "supportMailServer",
        "supportMailPort",      "supportMailTls",    "supportMailUser",     "supportMailPassword",
        "supportMailAddress",   "supportMailCaFile", "caFile",              "",
        "=",                    "#",                 " serverAddress ",
    };
    static const QString unset = QStringLiteral("\x01unset");
    if (!Fuzz::writeFile(SettingsSource::userSettingsPath(), data, size))
        return 0;
    SettingsSource& settings = SettingsSource::instance();
    settings.reload();
    for (const QString& key : keys)
        if (settings.contains(key) != (settings.value(key, unset) != unset))
            std::abort();
    return 0;
}
