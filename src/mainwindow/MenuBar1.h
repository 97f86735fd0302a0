#pragma once
// The program's one menu bar: File, Edit, Arrange and Help. It is built on
// first use and installed in the main window at start-up; the main window
// connects its commands (the bar itself acts on nothing).
#include <QMenuBar>

class QAction;
class QMenu;

class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit MainMenuBar(QWidget* parent = nullptr);

    QMenu* FileMenu = nullptr;
    QAction* FileNew = nullptr;
    QAction* FileOpen = nullptr;
    QMenu* OpenRecent = nullptr;
    QAction* FileImport = nullptr;
    QAction* FileSave = nullptr;
    QAction* FileSaveAs = nullptr;
    QAction* FileChangeAlbumSize = nullptr;
    QAction* CloseProject = nullptr;
    QAction* FileSettings = nullptr;
    QAction* FileQuit = nullptr;

    QMenu* EditMenu = nullptr;
    QAction* EditUndo = nullptr;
    QAction* EditRedo = nullptr;
    QAction* EditCut = nullptr;
    QAction* EditCopy = nullptr;
    QAction* EditPaste = nullptr;

    QMenu* ArrangeMenu = nullptr;
    QAction* ArrangeCenter = nullptr;
    QAction* ArrangeCenterLeft = nullptr;
    QAction* ArrangeCenterRight = nullptr;
    QAction* ArrangeMaxPage = nullptr;
    QAction* ArrangeMaxSpread = nullptr;
    QAction* ArrangeBleedPage = nullptr;
    QAction* ArrangeBleedSpread = nullptr;
    QAction* ArrangeAlignLeft = nullptr;
    QAction* ArrangeAlignRight = nullptr;
    QAction* ArrangeAlignTop = nullptr;
    QAction* ArrangeAlignBottom = nullptr;
    QAction* MenuItemBack = nullptr;
    QAction* MenuItemBackward = nullptr;
    QAction* MenuItemForward = nullptr;
    QAction* MenuItemFront = nullptr;
    QAction* ArrangeMixItUp = nullptr;

    QMenu* HelpMenu = nullptr;
    QAction* SendSettings = nullptr;
    QAction* HelpSoftwareUpdate = nullptr;
};

// The single menu bar, made on first use (again after its window is gone).
MainMenuBar* MenuBar1();
