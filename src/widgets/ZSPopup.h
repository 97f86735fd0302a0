#pragma once
// The drop-down choice control: a click builds a menu of the option texts
// and hands it to the owner (PopupOptions), who pops it up and returns the
// chosen item; a choice that differs from the shown text becomes the current
// text and raises Change. Each option may carry a row tag.
#include "widgets/PopupLook.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QVariant>
#include <functional>

class ZSPopup : public PopupLook {
    Q_OBJECT
public:
    explicit ZSPopup(QWidget* parent = nullptr);

    QStringList Options;
    QVariantList RowTags; // in step with Options

    // The owner's answer to a click: pops the menu up and returns the chosen
    // item, or null. Without one a click chooses nothing.
    std::function<QAction*(QMenu& root)> PopupOptions;

    // Empties the options and their tags and clears the text; raises nothing.
    virtual void DeleteAllRows();
    // The row tag of the current choice; invalid when there is none or when
    // the tags are not exactly as many as the options.
    virtual QVariant getRowTag() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
