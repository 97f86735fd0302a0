#include "prefs/ui/SettingsCommands.h"

#include "prefs/ui/WindowSendSettings.h"
#include "prefs/ui/WindowSettings.h"
#include "prefs/ui/ccPreferences.h"
#include "ui/WindowCentring.h"

#include <QTimer>

namespace {
void showOutputPane(WindowSettings* window)
{
    window->show();
    window->raise();
    window->activateWindow();
    window->ccPreferences1()->ccState = QStringLiteral("Output");
    window->ccPreferences1()->SetCCState();
}
} // namespace

WindowSettings* SettingsCommands::showSettings()
{
    WindowSettings* window = WindowSettings::global();
    showOutputPane(window);
    return window;
}

WindowSettings* SettingsCommands::showSettingsToChooseEditor(const QString& imageFile)
{
    auto* window = new WindowSettings();
    showOutputPane(window);
    window->ccPreferences1()->fileToOpen = imageFile;
    return window;
}

void SettingsCommands::sendSettingsToSupport()
{
    QTimer::singleShot(100, [] {
        auto* window = new WindowSendSettings();
        // Nothing else places it: over the main window it opens from.
        WindowCentring::centreOn(window, window->parentWidget());
        window->show();
    });
}
