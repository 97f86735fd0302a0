#pragma once
// The program's one menu bar: File, Edit, Arrange and Help, built on first
// use from the menu tables and never rebuilt. Every menu and entry carries
// its table name as objectName; entries are found by that name (and by
// index for the four indexed entries). The bar acts on nothing itself: the
// main window binds its commands and sets the enabled states.
#include <QMenuBar>
#include <QPointer>

#include <utility>
#include <vector>

class QAction;
class QMenu;

class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit MainMenuBar(QWidget* parent = nullptr);

    // Builds one menu from its table (the constructor calls all four, in
    // this order).
    void FileMenu();
    void EditMenu();
    void ArrangeMenu();
    void HelpMenu();

    // A menu by its name ("FileMenu" …), or the submenu entry "OpenRecent".
    QMenu* menu(const QString& name) const;
    // An entry anywhere in the bar by name; with index >= 0 only the member
    // of that index. Null when there is none.
    QAction* item(const QString& name, int index = -1) const;

    // The automatic rule of a menu refresh: every menu and entry the tables
    // made, with its automatic-enable flag. A list of the bar's own, made as
    // the menus are built: the refresh that runs at every key the window
    // meets walks it and makes nothing (a list made there found no memory
    // unchecked).
    using AutoEnabled = std::vector<std::pair<QPointer<QAction>, bool>>;
    const AutoEnabled& autoEnabled() const { return m_autoEnabled; }

    // Property names each entry carries.
    static constexpr const char* kAutoEnable = "folvaneAutoEnable";
    static constexpr const char* kIndex = "folvaneIndex";

private:
    void buildMenu(int table);
    AutoEnabled m_autoEnabled;
};

// The single menu bar, made on first use (again after its window is gone).
MainMenuBar* MenuBar1();
