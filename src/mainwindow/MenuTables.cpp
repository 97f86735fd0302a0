#include "mainwindow/MenuTables.h"

#include <QStringList>

namespace MenuTables {

namespace {
constexpr Role I = Role::Item;

QList<Entry> fileEntries()
{
    return {
        {"UntitledSeparator2", I, "-", "", true, true, -1},
        {"FileNew", I, "New...", "Cmd+n", true, true, -1},
        {"Open", I, "Open...", "Cmd+o", true, true, -1},
        {"OpenRecent", I, "Open Recent", "", true, true, -1},
        {"CloseProject", I, "Close Project", "Cmd+w", true, true, 0},
        {"UntitledSeparator3", I, "-", "", true, true, -1},
        {"SaveProject", I, "Save", "Cmd+s", false, true, -1},
        {"SaveAsProject", I, "Save As...", "Cmd+Shift+s", false, true, -1},
        {"UntitledSeparator1", I, "-", "", true, true, -1},
        {"FileImport", I, "Import", "Cmd+i", false, true, -1},
        {"FileChangeAlbumSize", I, "Change Album Size...", "", false, true, -1},
        {"PindralItem", I, "Send To Pindral...", "", false, true, -1},
        {"GalleryItem", I, "Send To Gallery...", "", true, true, -1},
        {"UntitledSeparator", I, "-", "", true, false, -1},
        {"AlbumCompanyItem", I, "Import Album Company", "", true, false, -1},
        {"DownloadAlbumCompanies", I, "Download Album Companies", "", true, true, -1},
        {"UntitledSeparator7", I, "-", "", true, true, -1},
        {"FileQuit", Role::Quit, "&Quit", "Cmd+Q", true, true, -1},
    };
}

QList<Entry> editEntries()
{
    return {
        {"SettingsPreferences", Role::Preferences, "Preferences", "", true, true, -1},
        {"UntitledSeparator0", I, "-", "", true, true, -1},
        {"EditUndo", I, "&Undo", "Cmd+Z", true, true, -1},
        {"EditRedo", I, "Redo", "Cmd+Shift+z", true, true, -1},
        {"UntitledMenu1", I, "-", "", true, true, -1},
        {"EditCut", I, "Cu&t", "Cmd+X", true, true, -1},
        {"EditCopy", I, "&Copy", "Cmd+C", true, true, -1},
        {"EditPaste", I, "&Paste", "Cmd+V", true, true, -1},
        {"EditClear", I, "&Delete", "", true, true, -1},
        {"UntitledMenu0", I, "-", "", true, true, -1},
        {"EditSelectAll", I, "Select &All", "Cmd+A", true, true, -1},
    };
}

QList<Entry> arrangeEntries()
{
    return {
        {"ArrangeMixItUp", I, "Mix It Up", "Cmd+m", true, true, -1},
        {"UntitledSeparator4", I, "-", "", true, true, -1},
        {"MenuItemCenterWest", I, "Center (west coast)", "", true, true, 0},
        {"MenuItemCenterEast", I, "Center (east coast)", "", true, true, 0},
        {"MenuItemCenter", I, "Center (like the prairies)", "", true, true, -1},
        {"UntitledSeparator5", I, "-", "", true, true, -1},
        {"MenuItemForward", I, "Bring Layer forward", "", true, true, -1},
        {"MenuItemFront", I, "Bring Layer to Front", "", true, true, -1},
        {"MenuItemBackward", I, "Push Layer Backward", "", true, true, -1},
        {"MenuItemBack", I, "Push Layer to Back", "", true, true, -1},
        {"UntitledSeparator8", I, "-", "", true, true, -1},
        {"ArrangeMovetoleftedge", I, "Move to Left Edge", "", true, true, -1},
        {"ArrangeMoveToTopEdge", I, "Move to Top Edge", "", true, true, -1},
        {"ArrangeMovetobottomedge", I, "Move to Bottom Edge", "", true, true, -1},
        {"ArrangeMovetorightedge", I, "Move to Right Edge", "", true, true, -1},
        {"UntitledSeparator9", I, "-", "", true, true, -1},
        {"ArrangeFillPageWidth", I, "Max To Page", "", true, true, -1},
        {"ArrangeFillSpreadWidth", I, "Max To Spread", "", true, true, -1},
        {"ArrangeBleedToPage", I, "Full Bleed To Page", "", true, true, -1},
        {"ArrangeBleedToSpread", I, "Full Bleed To Spread", "", true, true, -1},
        {"UntitledSeparator6", I, "-", "", true, true, -1},
        {"ArrangeGroup", I, "Group", "", true, true, -1},
        {"MenuItemUngroup", I, "Ungroup", "", true, true, -1},
    };
}

QList<Entry> helpEntries()
{
    return {
        {"HelpAbout", Role::About, "About Folvane", "", true, true, -1},
        {"HelpOnlineHelp", I, "Online Help", "", true, true, -1},
        {"HelpSoftwareUpdate", I, "Software Update...", "", true, true, -1},
        {"sendSettings", I, "Send Settings to Support", "", true, true, -1},
        {"ShortcutKeys", I, "Shortcut Keys", "", true, true, 1},
        {"loadPatterns", I, "", "", true, true, -1},
    };
}
} // namespace

const QList<Menu>& menus()
{
    static const QList<Menu> tables{
        {"FileMenu", "&File", fileEntries()},
        {"EditMenu", "&Edit", editEntries()},
        {"ArrangeMenu", "Arrange", arrangeEntries()},
        {"HelpMenu", "Help", helpEntries()},
    };
    return tables;
}

QKeySequence shortcut(const QString& text)
{
    if (text.isEmpty())
        return QKeySequence();
    QStringList parts = text.split(QLatin1Char('+'));
    for (QString& part : parts) {
        if (part.compare(QLatin1String("Cmd"), Qt::CaseInsensitive) == 0)
            part = QStringLiteral("Ctrl");
        else if (part.size() == 1)
            part = part.toUpper();
    }
    return QKeySequence(parts.join(QLatin1Char('+')), QKeySequence::PortableText);
}

} // namespace MenuTables
