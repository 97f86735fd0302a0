// The main window's Edit, Arrange and Help commands. Edit and Arrange hand
// the command to the album editor, which does the work, records the undo
// state and redraws; Help and the hand-offs open windows of other layers.
#include "app/Answers.h"
#include "app/Exceptions.h"
#include "app/SettingsSource.h"
#include "editor/EditorCanvas.h"
#include "editor/ImageBrowser.h"
#include "editor/ccZeel.h"
#include "mainwindow/SelectAllBand.h"
#include "mainwindow/StoppableFetch.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/BusyInput.h"
#include "model/ModuleUndoRedo.h"

#include <new>
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "prefs/ui/SettingsServices.h"
#include "ui/WindowCentring.h"
#include "update/WindowUpdateManual.h"
#include "widgets/controls/DesktopOpen.h"

#include <QCursor>
#include <QDir>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

namespace {
// Runs an editor operation when the window holds an editor.
template <typename Operation>
bool forward(ccZeel* editor, Operation operation)
{
    if (editor)
        operation(*editor);
    return true;
}
} // namespace

void WindowMain::memoryRanOut()
{
    const bool putBack = currentProject && m_editor && m_editor->putBackRecordedDesign();
    // Memory that runs out again in an event the message's own box runs is
    // the same shortage: that box tells it.
    if (m_tellingMemoryShort)
        return;
    m_tellingMemoryShort = true;
    const auto told = qScopeGuard([this] { m_tellingMemoryShort = false; });
    try {
        Answers::notice(QStringLiteral("There was not enough memory to finish what was asked.")
                        + (putBack ? QStringLiteral(" The spread shows its design as last recorded.") : QString())
                        + QStringLiteral(" Try closing any running programs."));
    } catch (const std::bad_alloc&) {
    }
}

bool WindowMain::_EditUndo_Action()
{
    if (CCZeel1() && CCZeel1()->currentSpread)
        ModuleUndoRedo::undo(CCZeel1()->currentSpread.get());
    return true;
}

bool WindowMain::_EditRedo_Action()
{
    if (CCZeel1() && CCZeel1()->currentSpread)
        ModuleUndoRedo::redo(CCZeel1()->currentSpread.get());
    return true;
}

bool WindowMain::_EditCut_Action() { return forward(CCZeel1(), [](ccZeel& e) { e.ActionCutZeelGroups(); }); }
bool WindowMain::_EditCopy_Action() { return forward(CCZeel1(), [](ccZeel& e) { e.ActionCopyZeelGroups(); }); }
bool WindowMain::_EditPaste_Action() { return forward(CCZeel1(), [](ccZeel& e) { e.ActionPasteZeelGroups(); }); }
bool WindowMain::_ArrangeMixItUp_Action() { return forward(CCZeel1(), [](ccZeel& e) { e.shuffleimages(false); }); }
// West is the left page, east the right; the index changes nothing.
bool WindowMain::_MenuItemCenterWest_Action(int)
{
    return forward(CCZeel1(), [](ccZeel& e) { e.ActionCenterLeft(); });
}
bool WindowMain::_MenuItemCenterEast_Action(int)
{
    return forward(CCZeel1(), [](ccZeel& e) { e.ActionCenterRight(); });
}
bool WindowMain::_MenuItemCenter_Action() { return forward(CCZeel1(), [](ccZeel& e) { e.ActionCenter(); }); }
bool WindowMain::_MenuItemForward_Action() { return forward(CCZeel1(), [](ccZeel& e) { e.ActionLayerforward(); }); }
bool WindowMain::_MenuItemFront_Action() { return forward(CCZeel1(), [](ccZeel& e) { e.ActionLayerFront(); }); }
bool WindowMain::_MenuItemBackward_Action() { return forward(CCZeel1(), [](ccZeel& e) { e.ActionLayerBackward(); }); }
bool WindowMain::_MenuItemBack_Action() { return forward(CCZeel1(), [](ccZeel& e) { e.ActionLayerBack(); }); }
bool WindowMain::_ArrangeMovetoleftedge_Action() { return forward(CCZeel1(), [](ccZeel& e) { e.ActionAlignLeft(); }); }
bool WindowMain::_ArrangeMoveToTopEdge_Action() { return forward(CCZeel1(), [](ccZeel& e) { e.ActionAlignTop(); }); }
bool WindowMain::_ArrangeMovetobottomedge_Action()
{
    return forward(CCZeel1(), [](ccZeel& e) { e.ActionAlignBottom(); });
}
bool WindowMain::_ArrangeMovetorightedge_Action()
{
    return forward(CCZeel1(), [](ccZeel& e) { e.ActionAlignRight(); });
}
bool WindowMain::_ArrangeFillPageWidth_Action()
{
    return forward(CCZeel1(), [](ccZeel& e) { e.ActionMaxPage(nullptr); });
}
bool WindowMain::_ArrangeFillSpreadWidth_Action()
{
    return forward(CCZeel1(), [](ccZeel& e) { e.ActionMaxSpread(nullptr); });
}
// The menu's full bleed records its own undo state.
bool WindowMain::_ArrangeBleedToPage_Action()
{
    return forward(CCZeel1(), [](ccZeel& e) { e.ActionFillPageBleed(false); });
}
bool WindowMain::_ArrangeBleedToSpread_Action()
{
    return forward(CCZeel1(), [](ccZeel& e) { e.ActionFillSpreadBleed(false); });
}

bool WindowMain::_EditSelectAll_Action()
{
    return selectAllAt(QCursor::pos());
}

bool WindowMain::selectAllAt(const QPoint& globalPointer)
{
    ccZeel* editor = CCZeel1();
    if (!editor || !editor->ImageBrowser1())
        return false;
    // Only while the panel holds the keyboard focus somewhere.
    if (!editor->focusWidget())
        return false;
    const QPoint inPanel = editor->mapFromGlobal(globalPointer);
    const int stripBottom = editor->ImageBrowser1()->y() + editor->ImageBrowser1()->height();
    switch (selectAllBand(inPanel, editor->width(), editor->CanvasPreview()->height(), stripBottom)) {
    case SelectAllBand::Canvas: {
        if (!editor->currentSpread)
            return false;
        // Groups only: text boxes keep their selection, no undo state.
        for (int i = 0; i < editor->currentSpread->ZeelGroups.size(); ++i)
            if (editor->currentSpread->ZeelGroups[i])
                editor->currentSpread->ZeelGroups[i]->selected = true;
        editor->DrawPreview(true, -1);
        return true;
    }
    case SelectAllBand::Strip:
        editor->ImageBrowser1()->selectAll();
        return true;
    case SelectAllBand::None:
        break;
    }
    return false;
}

// ------------------------------------------------------------------ Help

bool WindowMain::_HelpAbout_Action()
{
    if (m_menuOpeners.about)
        m_menuOpeners.about(this);
    return true;
}

bool WindowMain::_HelpOnlineHelp_Action()
{
    const SettingsSource& settings = SettingsSource::instance();
    QString text = settings.value(QStringLiteral("supportAddress")).trimmed();
    if (text.isEmpty() && !settings.value(QStringLiteral("websiteAddress")).trimmed().isEmpty())
        text = settings.value(QStringLiteral("websiteAddress")).trimmed() + QStringLiteral("/support/");
    const QUrl address(text);
    if (!address.isValid() || address.isEmpty()) {
        // No address is shipped: say where it is set rather than do nothing.
        MessageSink::show(QStringLiteral("Folvane has no address for its support page. Set supportAddress (or "
                                         "websiteAddress) in ")
                          + QDir::toNativeSeparators(SettingsSource::userSettingsPath()) + QStringLiteral("."));
        return true;
    }
    if (settingsServices().openUrl)
        settingsServices().openUrl(address);
    else
        DesktopOpen::open(address);
    return true;
}

bool WindowMain::_HelpSoftwareUpdate_Action()
{
    // The window shows at once with its waiting text; its check then waits
    // for the maker's server with the events running and the windows
    // drawing. Of the user's input only a quit gets through, and once the
    // main window closes for it the wait ends at once; the update window
    // itself cannot be closed under its own check.
    StoppableFetch stoppable;
    m_updateCheckWait = &stoppable;
    const auto waited = qScopeGuard([this] { m_updateCheckWait = nullptr; });
    QPointer<WindowUpdateManual> window = new WindowUpdateManual(
        this, [&stoppable](const QString& url, int timeoutSeconds) { return stoppable.get(url, timeoutSeconds); },
        false);
    WindowCentring::centreOn(window, this);
    window->show();
    {
        const std::unique_ptr<BusyInput> held = holdBusyInput(window);
        window->check();
    }
    // The quit came meanwhile: the window has nothing left to show.
    if (window && (stoppable.stopped() || m_closed))
        delete window.data();
    return true;
}

bool WindowMain::_sendSettings_Action()
{
    m_openSendSettings->setSingleShot(true);
    m_openSendSettings->start();
    return true;
}

bool WindowMain::_ShortcutKeys_Action(int)
{
    if (m_menuOpeners.shortcutKeys)
        m_menuOpeners.shortcutKeys(this);
    return true;
}

bool WindowMain::_DownloadAlbumCompanies_Action()
{
    if (m_menuOpeners.downloadAlbumCompanies)
        m_menuOpeners.downloadAlbumCompanies(this);
    return true;
}

bool WindowMain::_PindralItem_Action()
{
    if (m_menuOpeners.sendToPindral)
        m_menuOpeners.sendToPindral(this);
    return true;
}

bool WindowMain::_SettingsPreferences_Action()
{
    MenuActionPreferences();
    return true;
}
