#include "prefs/ui/SettingsServices.h"

#include "widgets/controls/DesktopOpen.h"

SettingsServices& settingsServices()
{
    static SettingsServices services = [] {
        SettingsServices s;
        s.openUrl = [](const QUrl& url) { DesktopOpen::open(url); };
        return s;
    }();
    return services;
}
