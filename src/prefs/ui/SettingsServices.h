#pragma once
// What the settings windows need of the layers above them: the Output pane,
// the main window and its album editor. The settings windows sit below
// those layers, so the application fills these hooks at start; an unset
// hook means "not there" (no main window, no editor, no Output pane).
// Tests set them directly.
#include <QString>
#include <QUrl>
#include <functional>

class OutputSettingsPane;
class QWidget;

struct SettingsServices {
    // Makes the Output pane inside the settings page.
    std::function<OutputSettingsPane*(QWidget* parent)> makeOutputPane;
    // The main window, the parent the settings windows centre on.
    std::function<QWidget*()> mainWindow;
    // True when the main window exists and holds an album editor panel.
    std::function<bool()> hasEditor;
    // Redraws the editor's canvas (its DrawPreview(true, -1)).
    std::function<void()> redrawEditor;
    // Opens an image in the external image editor (the editor's
    // ActionOpenInEditor).
    std::function<void(const QString& file)> openInEditor;
    // Puts the main window's header buttons back on the album editor after
    // the settings close: album "down", proofing and settings "up".
    std::function<void()> settingsClosedHeaderButtons;
    // The project file of the album open in the main window; empty when no
    // album is open or it was never saved.
    std::function<QString()> currentProjectFile;
    // Opens a web address in the user's browser (DesktopOpen by default).
    std::function<void(const QUrl&)> openUrl;
};

// The process-wide hooks. Never null.
SettingsServices& settingsServices();
