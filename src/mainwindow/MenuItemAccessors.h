#pragma once
// One accessor per menu and menu entry of the shared bar, named as the item:
// each finds its item by name in the window's menu bar (the four indexed
// entries by name and index) and fails with a missing-object error when the
// window has no bar. Menus and "Open Recent" come back as menus, the rest as
// actions.
#include <QString>

class MainMenuBar;
class QAction;
class QMenu;

class MenuItemAccessors {
public:
    virtual ~MenuItemAccessors() = default;
    // The bar the accessors search (the window's own menu bar).
    virtual MainMenuBar* menuBarOfWindow() const = 0;

    QAction* menuItem(const QString& name, int index = -1) const;
    QMenu* menuNamed(const QString& name) const;
    // File
    QMenu* FileMenu() const { return menuNamed(QStringLiteral("FileMenu")); }
    QAction* UntitledSeparator2() const { return menuItem(QStringLiteral("UntitledSeparator2")); }
    QAction* FileNew() const { return menuItem(QStringLiteral("FileNew")); }
    QAction* Open() const { return menuItem(QStringLiteral("Open")); }
    QMenu* OpenRecent() const { return menuNamed(QStringLiteral("OpenRecent")); }
    QAction* CloseProject(int index = 0) const { return menuItem(QStringLiteral("CloseProject"), index); }
    QAction* UntitledSeparator3() const { return menuItem(QStringLiteral("UntitledSeparator3")); }
    QAction* SaveProject() const { return menuItem(QStringLiteral("SaveProject")); }
    QAction* SaveAsProject() const { return menuItem(QStringLiteral("SaveAsProject")); }
    QAction* UntitledSeparator1() const { return menuItem(QStringLiteral("UntitledSeparator1")); }
    QAction* FileImport() const { return menuItem(QStringLiteral("FileImport")); }
    QAction* FileChangeAlbumSize() const { return menuItem(QStringLiteral("FileChangeAlbumSize")); }
    QAction* PindralItem() const { return menuItem(QStringLiteral("PindralItem")); }
    QAction* GalleryItem() const { return menuItem(QStringLiteral("GalleryItem")); }
    QAction* UntitledSeparator() const { return menuItem(QStringLiteral("UntitledSeparator")); }
    QAction* AlbumCompanyItem() const { return menuItem(QStringLiteral("AlbumCompanyItem")); }
    QAction* DownloadAlbumCompanies() const { return menuItem(QStringLiteral("DownloadAlbumCompanies")); }
    QAction* UntitledSeparator7() const { return menuItem(QStringLiteral("UntitledSeparator7")); }
    QAction* FileQuit() const { return menuItem(QStringLiteral("FileQuit")); }
    // Edit
    QMenu* EditMenu() const { return menuNamed(QStringLiteral("EditMenu")); }
    QAction* SettingsPreferences() const { return menuItem(QStringLiteral("SettingsPreferences")); }
    QAction* UntitledSeparator0() const { return menuItem(QStringLiteral("UntitledSeparator0")); }
    QAction* EditUndo() const { return menuItem(QStringLiteral("EditUndo")); }
    QAction* EditRedo() const { return menuItem(QStringLiteral("EditRedo")); }
    QAction* UntitledMenu1() const { return menuItem(QStringLiteral("UntitledMenu1")); }
    QAction* EditCut() const { return menuItem(QStringLiteral("EditCut")); }
    QAction* EditCopy() const { return menuItem(QStringLiteral("EditCopy")); }
    QAction* EditPaste() const { return menuItem(QStringLiteral("EditPaste")); }
    QAction* EditClear() const { return menuItem(QStringLiteral("EditClear")); }
    QAction* UntitledMenu0() const { return menuItem(QStringLiteral("UntitledMenu0")); }
    QAction* EditSelectAll() const { return menuItem(QStringLiteral("EditSelectAll")); }
    // Arrange
    QMenu* ArrangeMenu() const { return menuNamed(QStringLiteral("ArrangeMenu")); }
    QAction* ArrangeMixItUp() const { return menuItem(QStringLiteral("ArrangeMixItUp")); }
    QAction* UntitledSeparator4() const { return menuItem(QStringLiteral("UntitledSeparator4")); }
    QAction* MenuItemCenterWest(int index = 0) const { return menuItem(QStringLiteral("MenuItemCenterWest"), index); }
    QAction* MenuItemCenterEast(int index = 0) const { return menuItem(QStringLiteral("MenuItemCenterEast"), index); }
    QAction* MenuItemCenter() const { return menuItem(QStringLiteral("MenuItemCenter")); }
    QAction* UntitledSeparator5() const { return menuItem(QStringLiteral("UntitledSeparator5")); }
    QAction* MenuItemForward() const { return menuItem(QStringLiteral("MenuItemForward")); }
    QAction* MenuItemFront() const { return menuItem(QStringLiteral("MenuItemFront")); }
    QAction* MenuItemBackward() const { return menuItem(QStringLiteral("MenuItemBackward")); }
    QAction* MenuItemBack() const { return menuItem(QStringLiteral("MenuItemBack")); }
    QAction* UntitledSeparator8() const { return menuItem(QStringLiteral("UntitledSeparator8")); }
    QAction* ArrangeMovetoleftedge() const { return menuItem(QStringLiteral("ArrangeMovetoleftedge")); }
    QAction* ArrangeMoveToTopEdge() const { return menuItem(QStringLiteral("ArrangeMoveToTopEdge")); }
    QAction* ArrangeMovetobottomedge() const { return menuItem(QStringLiteral("ArrangeMovetobottomedge")); }
    QAction* ArrangeMovetorightedge() const { return menuItem(QStringLiteral("ArrangeMovetorightedge")); }
    QAction* UntitledSeparator9() const { return menuItem(QStringLiteral("UntitledSeparator9")); }
    QAction* ArrangeFillPageWidth() const { return menuItem(QStringLiteral("ArrangeFillPageWidth")); }
    QAction* ArrangeFillSpreadWidth() const { return menuItem(QStringLiteral("ArrangeFillSpreadWidth")); }
    QAction* ArrangeBleedToPage() const { return menuItem(QStringLiteral("ArrangeBleedToPage")); }
    QAction* ArrangeBleedToSpread() const { return menuItem(QStringLiteral("ArrangeBleedToSpread")); }
    QAction* UntitledSeparator6() const { return menuItem(QStringLiteral("UntitledSeparator6")); }
    QAction* ArrangeGroup() const { return menuItem(QStringLiteral("ArrangeGroup")); }
    QAction* MenuItemUngroup() const { return menuItem(QStringLiteral("MenuItemUngroup")); }
    // Help
    QMenu* HelpMenu() const { return menuNamed(QStringLiteral("HelpMenu")); }
    QAction* HelpAbout() const { return menuItem(QStringLiteral("HelpAbout")); }
    QAction* HelpOnlineHelp() const { return menuItem(QStringLiteral("HelpOnlineHelp")); }
    QAction* HelpSoftwareUpdate() const { return menuItem(QStringLiteral("HelpSoftwareUpdate")); }
    QAction* sendSettings() const { return menuItem(QStringLiteral("sendSettings")); }
    QAction* ShortcutKeys(int index = 1) const { return menuItem(QStringLiteral("ShortcutKeys"), index); }
    QAction* loadPatterns() const { return menuItem(QStringLiteral("loadPatterns")); }
};
