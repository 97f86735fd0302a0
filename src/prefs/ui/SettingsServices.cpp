#include "prefs/ui/SettingsServices.h"

#include <QDesktopServices>

SettingsServices& settingsServices()
{
    static SettingsServices services = [] {
        SettingsServices s;
        s.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
        return s;
    }();
    return services;
}
