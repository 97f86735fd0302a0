#pragma once
// What the editor panel needs of the main window that holds it, which lives
// in a higher layer: its frame on the screen, whether the album is being
// rendered, its header buttons and the application's first-run tips.
#include <QRect>
#include <QString>

class EditorHost {
public:
    virtual ~EditorHost() = default;
    // The main window's position on the screen and its size.
    virtual QRect windowFrame() const = 0;
    // True while the output thread renders the album.
    virtual bool zeelATronEntireProcessList() const = 0;
    // True while the main window's File > Import dialog is open.
    virtual bool fileimportdialogueopen() const { return false; }
    // Redraws the five view buttons of the window's header at once.
    virtual void refreshHeaderButtons() = 0;
    // App.showTip: shows first-run tip `tip` at most once per preference file.
    virtual void showTip(int x, int y, const QString& heading, const QString& text, const QString& arrow,
                         const QString& linkCaption, const QString& linkAddress, int tip)
        = 0;
};
