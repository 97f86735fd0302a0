#include "mainwindow/MenuBar1.h"

#include "editor/commands/CommandCaptions.h"

#include <QPointer>

MainMenuBar::MainMenuBar(QWidget* parent) : QMenuBar(parent)
{
    setObjectName(QStringLiteral("MenuBar1"));

    FileMenu = addMenu(QStringLiteral("&File"));
    FileNew = FileMenu->addAction(QStringLiteral("&New…"));
    FileNew->setShortcut(QKeySequence::New);
    FileOpen = FileMenu->addAction(QStringLiteral("&Open…"));
    FileOpen->setShortcut(QKeySequence::Open);
    OpenRecent = FileMenu->addMenu(QStringLiteral("Open Recent"));
    FileImport = FileMenu->addAction(QStringLiteral("Import…"));
    FileImport->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    FileSave = FileMenu->addAction(QStringLiteral("&Save"));
    FileSave->setShortcut(QKeySequence::Save);
    FileSaveAs = FileMenu->addAction(QStringLiteral("Save As…"));
    FileSaveAs->setShortcut(QKeySequence::SaveAs);
    FileChangeAlbumSize = FileMenu->addAction(QStringLiteral("Change Album Size..."));
    CloseProject = FileMenu->addAction(QStringLiteral("Close Project"));
    CloseProject->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    FileMenu->addSeparator();
    FileSettings = FileMenu->addAction(QStringLiteral("&Settings…"));
    FileSettings->setShortcut(QKeySequence::Preferences);
    FileMenu->addSeparator();
    FileQuit = FileMenu->addAction(QStringLiteral("&Quit"));
    FileQuit->setShortcut(QKeySequence::Quit);

    EditMenu = addMenu(QStringLiteral("&Edit"));
    EditUndo = EditMenu->addAction(QStringLiteral("Undo"));
    EditUndo->setShortcut(QKeySequence::Undo);
    EditRedo = EditMenu->addAction(QStringLiteral("Redo"));
    EditRedo->setShortcut(QKeySequence::Redo);
    EditMenu->addSeparator();
    EditCut = EditMenu->addAction(CommandCaptions::kCut);
    EditCut->setShortcut(QKeySequence::Cut);
    EditCopy = EditMenu->addAction(CommandCaptions::kCopy);
    EditCopy->setShortcut(QKeySequence::Copy);
    EditPaste = EditMenu->addAction(CommandCaptions::kPaste);
    EditPaste->setShortcut(QKeySequence::Paste);

    ArrangeMenu = addMenu(QStringLiteral("&Arrange"));
    ArrangeCenter = ArrangeMenu->addAction(CommandCaptions::kCenterSpread);
    ArrangeCenterLeft = ArrangeMenu->addAction(CommandCaptions::kCenterLeft);
    ArrangeCenterRight = ArrangeMenu->addAction(CommandCaptions::kCenterRight);
    ArrangeMenu->addSeparator();
    ArrangeMaxPage = ArrangeMenu->addAction(CommandCaptions::kMaxToPage);
    ArrangeMaxSpread = ArrangeMenu->addAction(CommandCaptions::kMaxToSpread);
    ArrangeBleedPage = ArrangeMenu->addAction(CommandCaptions::kFullBleedToPage);
    ArrangeBleedSpread = ArrangeMenu->addAction(CommandCaptions::kFullBleedToSpread);
    ArrangeMenu->addSeparator();
    ArrangeAlignLeft = ArrangeMenu->addAction(CommandCaptions::kMoveToLeftEdge);
    ArrangeAlignRight = ArrangeMenu->addAction(CommandCaptions::kMoveToRightEdge);
    ArrangeAlignTop = ArrangeMenu->addAction(CommandCaptions::kMoveToTopEdge);
    ArrangeAlignBottom = ArrangeMenu->addAction(CommandCaptions::kMoveToBottomEdge);
    ArrangeMenu->addSeparator();
    MenuItemBack = ArrangeMenu->addAction(CommandCaptions::kPushLayerToBack);
    MenuItemBackward = ArrangeMenu->addAction(CommandCaptions::kPushLayerBackward);
    MenuItemForward = ArrangeMenu->addAction(CommandCaptions::kBringLayerForward);
    MenuItemFront = ArrangeMenu->addAction(CommandCaptions::kBringLayerToFront);
    ArrangeMenu->addSeparator();
    ArrangeMixItUp = ArrangeMenu->addAction(CommandCaptions::kMixItUp);

    HelpMenu = addMenu(QStringLiteral("&Help"));
    SendSettings = HelpMenu->addAction(QStringLiteral("Send Settings to Support"));
    HelpSoftwareUpdate = HelpMenu->addAction(QStringLiteral("Software Update..."));
}

MainMenuBar* MenuBar1()
{
    static QPointer<MainMenuBar> bar;
    if (!bar)
        bar = new MainMenuBar();
    return bar;
}
