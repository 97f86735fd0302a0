#include "support/FocusMarkCheck.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QWidget>

namespace FocusMarkCheck {

namespace {

QString nameOf(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
}

bool isExempt(const QWidget* widget, const QStringList& exempt)
{
    return exempt.contains(widget->objectName()) || exempt.contains(QString::fromLatin1(widget->metaObject()->className()));
}

// The control and a few pixels of its parent around it, as painted now.
QImage pictureAround(QWidget* widget)
{
    QWidget* parent = widget->parentWidget();
    if (!parent)
        return widget->grab().toImage();
    const QRect area = widget->geometry().adjusted(-4, -4, 4, 4).intersected(parent->rect());
    return parent->grab(area).toImage();
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace

QList<QWidget*> reachedByTab(QWidget* window)
{
    QList<QWidget*> reached;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isWindow() || !widget->isVisibleTo(window) || !widget->isEnabled() || widget->focusProxy())
            continue;
        if ((widget->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || widget->size().isEmpty())
            continue;
        // Only what shows: a control outside the part of the window its
        // parents show has nothing to mark.
        if (window->isVisible() && widget->visibleRegion().isEmpty())
            continue;
        // The viewport of a scrolling list is part of its list.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget()); area && area->viewport() == widget)
            continue;
        reached << widget;
    }
    return reached;
}

QStringList faults(QWidget* window, const QStringList& exempt)
{
    QStringList found;
    if (!window)
        return found;
    QWidget* top = window->window();
    QApplication::setActiveWindow(top);
    top->activateWindow();
    settle();
    for (QWidget* widget : reachedByTab(window)) {
        if (isExempt(widget, exempt))
            continue;
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        settle();
        const QImage without = pictureAround(widget);
        // As a Tab key gives it: the window knows the keyboard moved the
        // focus, which the desktop's styles look at.
        top->setAttribute(Qt::WA_KeyboardFocusChange);
        widget->setFocus(Qt::TabFocusReason);
        settle();
        if (!widget->hasFocus()) {
            found << nameOf(widget) + QStringLiteral(" (") + QString::fromLatin1(widget->metaObject()->className())
                         + QStringLiteral(") does not take the focus Tab gives it");
            continue;
        }
        const QImage with = pictureAround(widget);
        if (with == without)
            found << nameOf(widget) + QStringLiteral(" (") + QString::fromLatin1(widget->metaObject()->className())
                         + QStringLiteral(") shows no keyboard focus");
        widget->clearFocus();
    }
    settle();
    return found;
}

} // namespace FocusMarkCheck
