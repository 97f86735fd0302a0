// The menu bar as built from its tables, the main window's accessors and
// bindings, and which entries can be chosen in each view, by menu and by
// shortcut.
#include "FailingAllocations.h"
#include "MenuFixture.h"

#include "app/Exceptions.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/MenuTables.h"
#include "mainwindow/SelectAllBand.h"
#include "net/NetTestHelpers.h"
#include "prefs/ui/SettingsServices.h"

#include <QMenu>
#include <QMap>
#include <QSet>
#include <QTest>

namespace {

const MenuTables::Entry* findEntry(const QString& name)
{
    for (const MenuTables::Menu& menu : MenuTables::menus())
        for (const MenuTables::Entry& e : menu.entries)
            if (name == QLatin1String(e.name))
                return &e;
    return nullptr;
}

TEST(MenuTables, FourMenusOfTheirEntriesWithTheFlagsAndIndexesOfTheTables)
{
    const auto& menus = MenuTables::menus();
    ASSERT_EQ(menus.size(), 4);
    QStringList captions;
    QList<int> sizes;
    QSet<QString> names, autoOff, hidden;
    QMap<QString, int> indexes;
    QMap<QString, MenuTables::Role> roles;
    for (const MenuTables::Menu& m : menus) {
        captions << QString::fromLatin1(m.caption);
        sizes << int(m.entries.size());
        for (const MenuTables::Entry& e : m.entries) {
            EXPECT_FALSE(names.contains(e.name)) << e.name << " twice";
            names << e.name;
            if (!e.autoEnable)
                autoOff << e.name;
            if (!e.shown)
                hidden << e.name;
            if (e.index >= 0)
                indexes[e.name] = e.index;
            if (e.role != MenuTables::Role::Item)
                roles[e.name] = e.role;
        }
    }
    EXPECT_EQ(captions, QStringList({"&File", "&Edit", "Arrange", "Help"}));
    EXPECT_EQ(sizes, QList<int>({18, 11, 23, 6}));
    EXPECT_EQ(autoOff, QSet<QString>({"SaveProject", "SaveAsProject", "FileImport", "FileChangeAlbumSize", "PindralItem"}));
    EXPECT_EQ(hidden, QSet<QString>({"UntitledSeparator", "AlbumCompanyItem"}));
    EXPECT_EQ(indexes, (QMap<QString, int>{{"CloseProject", 0}, {"MenuItemCenterWest", 0}, {"MenuItemCenterEast", 0},
                                           {"ShortcutKeys", 1}}));
    EXPECT_EQ(roles, (QMap<QString, MenuTables::Role>{{"HelpAbout", MenuTables::Role::About},
                                                      {"SettingsPreferences", MenuTables::Role::Preferences},
                                                      {"FileQuit", MenuTables::Role::Quit}}));
}

TEST(MenuTables, CmdIsControlAndTheLetterCaseCarriesNoShift)
{
    const struct {
        const char* text;
        const char* keys;
    } cases[] = {
        {"Cmd+n", "Ctrl+N"}, {"Cmd+Z", "Ctrl+Z"}, {"Cmd+Shift+z", "Ctrl+Shift+Z"},
        {"Cmd+Shift+s", "Ctrl+Shift+S"}, {"Cmd+Q", "Ctrl+Q"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuTables::shortcut(QString::fromLatin1(c.text)).toString(QKeySequence::PortableText),
                  QString::fromLatin1(c.keys))
            << c.text;
}

TEST(MenuBar, BuiltOnceFromTheTablesWithEveryEntryNamedAsItsRow)
{
    MainMenuBar* bar = MenuBar1();
    EXPECT_EQ(MenuBar1(), bar) << "the second request builds nothing";
    QStringList titles;
    for (QAction* top : bar->actions())
        titles << top->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "Arrange", "Help"}));

    for (const MenuTables::Menu& m : MenuTables::menus()) {
        QMenu* menu = bar->menu(QString::fromLatin1(m.name));
        ASSERT_TRUE(menu) << m.name;
        const QList<QAction*> built = menu->actions();
        ASSERT_EQ(built.size(), m.entries.size()) << m.name;
        for (int i = 0; i < built.size(); ++i) {
            const MenuTables::Entry& e = m.entries[i];
            QAction* a = built[i];
            EXPECT_EQ(a->objectName(), e.name);
            EXPECT_EQ(a->isSeparator(), QLatin1String(e.caption) == QLatin1String("-")) << e.name;
            if (!a->isSeparator()) {
                EXPECT_EQ(a->text(), QString::fromUtf8(e.caption)) << e.name;
            }
            EXPECT_EQ(a->isVisible(), e.shown) << e.name;
            EXPECT_EQ(a->shortcut(), MenuTables::shortcut(QString::fromLatin1(e.shortcut))) << e.name;
            EXPECT_EQ(a->property(MainMenuBar::kIndex).toInt(), e.index) << e.name;
        }
    }
    EXPECT_EQ(bar->item("HelpAbout")->menuRole(), QAction::AboutRole);
    EXPECT_EQ(bar->item("SettingsPreferences")->menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(bar->item("FileQuit")->menuRole(), QAction::QuitRole);
    EXPECT_EQ(bar->item("EditUndo")->menuRole(), QAction::NoRole);
    ASSERT_TRUE(bar->menu("OpenRecent"));
    EXPECT_EQ(bar->item("OpenRecent"), bar->menu("OpenRecent")->menuAction()) << "the entry is a submenu";
}

struct NoBar : MenuItemAccessors {
    MainMenuBar* menuBarOfWindow() const override { return nullptr; }
};

class MenuWindow : public MenuFixture {};

TEST_F(MenuWindow, SixtyTwoAccessorsFindTheirItemsAndIndexedOnesOnlyAtTheirIndex)
{
    openWindow();
    WindowMain* w = window.get();
    const QList<QObject*> items = {
        w->FileMenu(), w->UntitledSeparator2(), w->FileNew(), w->Open(), w->OpenRecent(), w->CloseProject(),
        w->UntitledSeparator3(), w->SaveProject(), w->SaveAsProject(), w->UntitledSeparator1(), w->FileImport(),
        w->FileChangeAlbumSize(), w->PindralItem(), w->GalleryItem(), w->UntitledSeparator(), w->AlbumCompanyItem(),
        w->DownloadAlbumCompanies(), w->UntitledSeparator7(), w->FileQuit(), w->EditMenu(), w->SettingsPreferences(),
        w->UntitledSeparator0(), w->EditUndo(), w->EditRedo(), w->UntitledMenu1(), w->EditCut(), w->EditCopy(),
        w->EditPaste(), w->EditClear(), w->UntitledMenu0(), w->EditSelectAll(), w->ArrangeMenu(), w->ArrangeMixItUp(),
        w->UntitledSeparator4(), w->MenuItemCenterWest(), w->MenuItemCenterEast(), w->MenuItemCenter(),
        w->UntitledSeparator5(), w->MenuItemForward(), w->MenuItemFront(), w->MenuItemBackward(), w->MenuItemBack(),
        w->UntitledSeparator8(), w->ArrangeMovetoleftedge(), w->ArrangeMoveToTopEdge(), w->ArrangeMovetobottomedge(),
        w->ArrangeMovetorightedge(), w->UntitledSeparator9(), w->ArrangeFillPageWidth(), w->ArrangeFillSpreadWidth(),
        w->ArrangeBleedToPage(), w->ArrangeBleedToSpread(), w->UntitledSeparator6(), w->ArrangeGroup(),
        w->MenuItemUngroup(), w->HelpMenu(), w->HelpAbout(), w->HelpOnlineHelp(), w->HelpSoftwareUpdate(),
        w->sendSettings(), w->ShortcutKeys(), w->loadPatterns()};
    ASSERT_EQ(items.size(), 62);
    QStringList expected;
    for (const MenuTables::Menu& m : MenuTables::menus()) {
        expected << QString::fromLatin1(m.name);
        for (const MenuTables::Entry& e : m.entries)
            expected << QString::fromLatin1(e.name);
    }
    for (int i = 0; i < items.size(); ++i) {
        ASSERT_TRUE(items[i]) << expected[i].toStdString();
        EXPECT_EQ(items[i]->objectName(), expected[i]);
    }
    EXPECT_TRUE(w->CloseProject(0));
    EXPECT_FALSE(w->CloseProject(1));
    EXPECT_TRUE(w->ShortcutKeys(1));
    EXPECT_FALSE(w->ShortcutKeys(0));
    EXPECT_TRUE(w->MenuItemCenterWest(0) && w->MenuItemCenterEast(0));
    EXPECT_THROW(NoBar().SaveProject(), NilObjectException);
}

// The entries the view rule sets, and the state it gives them per view.
const QStringList kRuled = {
    "FileImport", "SaveProject", "SaveAsProject", "FileChangeAlbumSize", "PindralItem", "MenuItemCenter",
    "MenuItemCenterWest", "MenuItemCenterEast", "MenuItemBack", "MenuItemBackward", "MenuItemForward",
    "MenuItemFront", "ArrangeBleedToPage", "ArrangeBleedToSpread", "ArrangeFillPageWidth", "ArrangeFillSpreadWidth",
    "ArrangeMixItUp", "ArrangeMovetobottomedge", "ArrangeMovetoleftedge", "ArrangeMovetorightedge",
    "ArrangeMoveToTopEdge", "SettingsPreferences", "EditUndo", "EditRedo", "EditCopy", "EditPaste", "EditCut",
    "EditSelectAll", "EditClear"};
const QStringList kAlwaysOn = {"FileNew", "Open", "OpenRecent", "CloseProject", "GalleryItem", "FileQuit",
                               "ArrangeGroup", "MenuItemUngroup", "HelpOnlineHelp", "HelpSoftwareUpdate",
                               "sendSettings", "loadPatterns", "DownloadAlbumCompanies", "HelpAbout", "ShortcutKeys"};

void installAllOpeners(WindowMain* w, QStringList* opened = nullptr)
{
    auto note = [opened](const char* what) {
        return [opened, what](WindowMain*) {
            if (opened)
                *opened << what;
        };
    };
    w->menuOpeners().about = note("about");
    w->menuOpeners().shortcutKeys = note("shortcutKeys");
    w->menuOpeners().downloadAlbumCompanies = note("download");
    w->menuOpeners().sendToPindral = note("pindral");
}

TEST_F(MenuWindow, TheViewNameAloneDecidesTheRuledEntries)
{
    openWindow();
    installAllOpeners(window.get());
    const struct {
        const char* view;
        bool greyed;
    } views[] = {{"ZuvoDivi", true}, {"zuvodivi", true}, {"Settings", true},  {"Folvane", false},
                 {"Kestrix", false}, {"Galleries", false}, {"Slideshow", false}, {"", false}};
    for (const auto& v : views) {
        window->ccState = QString::fromLatin1(v.view);
        window->showhidemenuItems();
        for (const QString& name : kRuled)
            EXPECT_EQ(window->menuItem(name)->isEnabled(), !v.greyed) << v.view << " " << name.toStdString();
        for (const QString& name : kAlwaysOn)
            EXPECT_TRUE(window->menuItem(name)->isEnabled()) << v.view << " " << name.toStdString();
        EXPECT_EQ(window->ArrangeMenu()->menuAction()->isEnabled(), !v.greyed) << v.view;
        EXPECT_TRUE(window->FileMenu()->menuAction()->isEnabled());
    }
}

// The refresh runs before every key the window meets (a shortcut's too):
// it takes no memory, so memory that has run out cannot fail it.
TEST_F(MenuWindow, TheRefreshBeforeEveryKeyTakesNoMemory)
{
    if (!FailingAllocations::kAvailable)
        GTEST_SKIP() << "a sanitizer keeps the allocator to itself";
    openWindow();
    installAllOpeners(window.get());
    for (const char* view : {"Settings", "Folvane"}) {
        window->ccState = QString::fromLatin1(view);
        window->showhidemenuItems();
        long refused = 0;
        {
            const FailingAllocations::Failing noMemory(0, 1000000);
            window->showhidemenuItems();
            refused = noMemory.refused();
        }
        EXPECT_EQ(refused, 0) << view;
        const bool greyed = QByteArray(view) == "Settings";
        for (const QString& name : kRuled)
            EXPECT_EQ(window->menuItem(name)->isEnabled(), !greyed) << view << " " << name.toStdString();
    }
}

TEST_F(MenuWindow, EntriesWhoseWindowsAreNotInstalledStayGreyed)
{
    openWindow();
    window->ccState = QStringLiteral("Folvane");
    window->showhidemenuItems();
    for (const char* name : {"HelpAbout", "ShortcutKeys", "DownloadAlbumCompanies", "PindralItem"})
        EXPECT_FALSE(window->menuItem(name)->isEnabled()) << name;
    installAllOpeners(window.get());
    window->showhidemenuItems();
    for (const char* name : {"HelpAbout", "ShortcutKeys", "DownloadAlbumCompanies", "PindralItem"})
        EXPECT_TRUE(window->menuItem(name)->isEnabled()) << name;
}

TEST_F(MenuWindow, EveryBoundEntryReachesItsHandlerWithItsIndex)
{
    openWindow();
    installAllOpeners(window.get());
    window->ccState = QStringLiteral("Folvane");
    window->showhidemenuItems();
    QStringList reached;
    QList<int> indexes;
    window->menuCommandWatch = [&](const QString& handler, int index) {
        reached << handler;
        indexes << index;
        return false; // seen, not run
    };
    const QStringList bound = {
        "FileNew", "Open", "OpenRecent", "CloseProject", "SaveProject", "SaveAsProject", "FileImport",
        "FileChangeAlbumSize", "PindralItem", "GalleryItem", "DownloadAlbumCompanies", "SettingsPreferences",
        "EditUndo", "EditRedo", "EditCut", "EditCopy", "EditPaste", "EditSelectAll", "ArrangeMixItUp",
        "MenuItemCenterWest", "MenuItemCenterEast", "MenuItemCenter", "MenuItemForward", "MenuItemFront",
        "MenuItemBackward", "MenuItemBack", "ArrangeMovetoleftedge", "ArrangeMoveToTopEdge",
        "ArrangeMovetobottomedge", "ArrangeMovetorightedge", "ArrangeFillPageWidth", "ArrangeFillSpreadWidth",
        "ArrangeBleedToPage", "ArrangeBleedToSpread", "HelpAbout", "HelpOnlineHelp", "HelpSoftwareUpdate",
        "sendSettings", "ShortcutKeys"};
    ASSERT_EQ(bound.size(), 39);
    for (const QString& name : bound) {
        reached.clear();
        indexes.clear();
        window->menuItem(name)->trigger();
        EXPECT_EQ(reached, QStringList{"_" + name + "_Action"}) << name.toStdString();
        const MenuTables::Entry* e = findEntry(name);
        EXPECT_EQ(indexes.value(0), e && e->index >= 0 ? e->index : -1) << name.toStdString();
    }
    for (const char* name : {"EditClear", "ArrangeGroup", "MenuItemUngroup", "loadPatterns"}) {
        reached.clear();
        window->menuItem(name)->trigger();
        EXPECT_TRUE(reached.isEmpty()) << name;
    }
}

TEST_F(MenuWindow, ShortcutsOfGreyedEntriesDoNothingOnTheHomeScreenAndWorkInTheEditor)
{
    const QString file = writeAlbum(QStringLiteral("Keys"));
    openWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 2000));
    QStringList reached;
    window->menuCommandWatch = [&](const QString& handler, int) {
        reached << handler;
        return false;
    };
    auto press = [&](const char* keys) {
        reached.clear();
        QTest::keySequence(window.get(), QKeySequence(QString::fromLatin1(keys)));
        return reached.value(0);
    };
    ASSERT_EQ(window->ccState, "ZuvoDivi");
    EXPECT_EQ(press("Ctrl+S"), "");
    EXPECT_EQ(press("Ctrl+Shift+S"), "");
    EXPECT_EQ(press("Ctrl+I"), "");
    EXPECT_EQ(press("Ctrl+M"), "");
    EXPECT_EQ(press("Ctrl+Z"), "");
    EXPECT_EQ(press("Ctrl+N"), "_FileNew_Action");
    EXPECT_EQ(press("Ctrl+O"), "_Open_Action");

    window->menuCommandWatch = {};
    window->OpenRecentProject(file);
    window->menuCommandWatch = [&](const QString& handler, int) {
        reached << handler;
        return false;
    };
    ASSERT_EQ(window->ccState, "Folvane");
    EXPECT_EQ(press("Ctrl+S"), "_SaveProject_Action");
    EXPECT_EQ(press("Ctrl+Shift+S"), "_SaveAsProject_Action");
    EXPECT_EQ(press("Ctrl+I"), "_FileImport_Action");
    EXPECT_EQ(press("Ctrl+M"), "_ArrangeMixItUp_Action");
    EXPECT_EQ(press("Ctrl+Z"), "_EditUndo_Action");
    EXPECT_EQ(press("Ctrl+Shift+Z"), "_EditRedo_Action");
    EXPECT_EQ(press("Ctrl+W"), "_CloseProject_Action");

    // The view changed without any refresh: the next shortcut sees it.
    window->ccState = QStringLiteral("ZuvoDivi");
    EXPECT_EQ(press("Ctrl+S"), "");
}

TEST(SelectAllBand, StrictBandsFromThePanelTop)
{
    // Panel 500 wide, canvas 300 high, strip ending at 400.
    const struct {
        QPoint at;
        SelectAllBand band;
    } cases[] = {
        {{10, 10}, SelectAllBand::Canvas}, {{499, 299}, SelectAllBand::Canvas}, {{10, 350}, SelectAllBand::Strip},
        {{10, 301}, SelectAllBand::Strip}, {{10, 300}, SelectAllBand::None},    {{0, 10}, SelectAllBand::None},
        {{500, 10}, SelectAllBand::None},  {{-3, 10}, SelectAllBand::None},     {{10, 0}, SelectAllBand::None},
        {{10, -5}, SelectAllBand::None},   {{10, 400}, SelectAllBand::None},    {{10, 450}, SelectAllBand::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selectAllBand(c.at, 500, 300, 400), c.band) << c.at.x() << "," << c.at.y();
}

} // namespace

namespace {

// Online Help opens the support page through the settings' opener; without
// an address to open it says so instead of doing nothing visible.
TEST_F(MenuWindow, OnlineHelpOpensTheSupportPageOrSaysWhyItCannot)
{
    openWindow();
    QList<QUrl> opened;
    auto savedOpener = settingsServices().openUrl;
    settingsServices().openUrl = [&opened](const QUrl& url) { opened << url; };
    struct Case {
        const char* support;
        const char* website;
        const char* expected; // the page opened; empty: none, and a notice
    };
    for (const Case& c : {Case{"https://maker.test/help/", "", "https://maker.test/help/"},
                          Case{"", "https://maker.test", "https://maker.test/support/"}, Case{"", "", ""}}) {
        SCOPED_TRACE(c.expected);
        ScopedSetting support("supportAddress", c.support);
        ScopedSetting website("websiteAddress", c.website);
        opened.clear();
        answers.clear();
        EXPECT_TRUE(window->_HelpOnlineHelp_Action());
        if (*c.expected) {
            EXPECT_EQ(opened, QList<QUrl>{QUrl(QString::fromLatin1(c.expected))});
            EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(" | ").toStdString();
        } else {
            EXPECT_TRUE(opened.isEmpty());
            ASSERT_EQ(answers.askedTexts().size(), 1);
            EXPECT_TRUE(answers.askedTexts()[0].contains("supportAddress")) << answers.askedTexts()[0].toStdString();
        }
    }
    settingsServices().openUrl = savedOpener;
}

} // namespace
