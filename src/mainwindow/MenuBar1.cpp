#include "mainwindow/MenuBar1.h"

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

    ArrangeMenu = addMenu(QStringLiteral("&Arrange"));
    ArrangeCenter = ArrangeMenu->addAction(QStringLiteral("Center (like the prairies)"));
    ArrangeCenterLeft = ArrangeMenu->addAction(QStringLiteral("Center (west coast)"));
    ArrangeCenterRight = ArrangeMenu->addAction(QStringLiteral("Center (east coast)"));
    ArrangeMenu->addSeparator();
    ArrangeMaxPage = ArrangeMenu->addAction(QStringLiteral("Max To Page"));
    ArrangeMaxSpread = ArrangeMenu->addAction(QStringLiteral("Max To Spread"));
    ArrangeBleedPage = ArrangeMenu->addAction(QStringLiteral("Full Bleed To Page"));
    ArrangeBleedSpread = ArrangeMenu->addAction(QStringLiteral("Full Bleed To Spread"));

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
