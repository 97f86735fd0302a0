#pragma once
// One entry of the "Open Recent" submenu: its caption is the project's path
// with every "&" doubled (so it shows as written); choosing it opens that
// path through its main window.
#include <QAction>
#include <QPointer>

class WindowMain;

class OpenRecentMenuItem : public QAction {
    Q_OBJECT
public:
    OpenRecentMenuItem(const QString& path, WindowMain* window, QObject* parent);

    // The caption for a path, and the path back from a caption.
    static QString captionFor(const QString& path);
    static QString pathFrom(const QString& caption);

    QPointer<WindowMain> wm;

    // Opens the entry's project; true (the command is handled).
    bool Action();
};
