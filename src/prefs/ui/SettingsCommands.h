#pragma once
// The commands through which the main window and the editor open the
// settings windows.
#include <QString>

class WindowSettings;

namespace SettingsCommands {
// The main window's settings command (header button, Preferences menu item):
// the settings window, brought to the front on its "Output" pane.
WindowSettings* showSettings();
// The editor's first use of open-in-external-editor: a new settings window
// on its "Output" pane that opens `imageFile` once the user has chosen an
// editor and closed the settings.
WindowSettings* showSettingsToChooseEditor(const QString& imageFile);
// The menu command "Send Settings to Support": a new send-settings window,
// 100 milliseconds later.
void sendSettingsToSupport();
} // namespace SettingsCommands
