#pragma once
// The menu of the configure buttons' pop-ups. The owner appends plain items
// once, sets their check marks, pops it up and acts on the item returned;
// choosing an item does nothing in the menu itself.
#include <QAction>
#include <QMenu>

class ZeelMenu : public QMenu {
    Q_OBJECT
public:
    explicit ZeelMenu(QWidget* parent = nullptr);

    QAction* Append(const QString& text);
    int Count() const { return static_cast<int>(actions().size()); }
    QAction* Item(int index) const;
    // Pops the menu up at the pointer; the chosen item or null.
    QAction* PopUp();

    // A choice is left to the owner: not handled here.
    virtual bool Action(QAction* item);
};
