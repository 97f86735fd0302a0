#include "widgets/ZSPopup.h"

#include <QMouseEvent>

ZSPopup::ZSPopup(QWidget* parent)
    : PopupLook(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

void ZSPopup::DeleteAllRows()
{
    Options.clear();
    RowTags.clear();
    setCurrentText(QString());
}

QVariant ZSPopup::getRowTag() const
{
    if (Options.size() != RowTags.size())
        return {};
    for (int i = 0; i < Options.size(); ++i) {
        if (Options.at(i).compare(mCurrentText, Qt::CaseInsensitive) == 0)
            return RowTags.at(i);
    }
    return {};
}

void ZSPopup::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QMenu root;
    for (const QString& option : Options)
        root.addAction(option);
    QAction* choice = PopupOptions ? PopupOptions(root) : nullptr;
    // The menu took the pointer: a leave on the way to it never came here.
    followPointer();
    if (choice && choice->text().compare(mCurrentText, Qt::CaseInsensitive) != 0) {
        setCurrentText(choice->text());
        emit Change(mCurrentText);
    }
    // Not handled: no drag or release follows for this press.
    event->ignore();
}
