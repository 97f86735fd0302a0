#include "support/FocusMarkCheck.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace FocusMarkCheck {

namespace {

// How far around a control a ring may reach.
constexpr int kAround = 4;

QString nameOf(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
}

QString described(const QWidget* widget)
{
    return nameOf(widget) + QStringLiteral(" (") + QString::fromLatin1(widget->metaObject()->className())
           + QStringLiteral(")");
}

// The control and a few pixels of its parent around it, as painted now.
QImage pictureAround(QWidget* widget, QRect* controlInPicture)
{
    QWidget* parent = widget->parentWidget();
    if (!parent) {
        *controlInPicture = widget->rect();
        return widget->grab().toImage();
    }
    const QRect area = widget->geometry().adjusted(-kAround, -kAround, kAround, kAround).intersected(parent->rect());
    *controlInPicture = widget->geometry().translated(-area.topLeft());
    return parent->grab(area).toImage();
}

// The share of the pixels that differ between the two pictures along the
// line from `from`, `count` pixels in the direction `step`.
double changedAlong(const QImage& a, const QImage& b, QPoint from, QPoint step, int count)
{
    int changed = 0, seen = 0;
    for (int i = 0; i < count; ++i, from += step) {
        if (!a.rect().contains(from))
            continue;
        ++seen;
        changed += a.pixel(from) != b.pixel(from);
    }
    return seen ? double(changed) / seen : 0.0;
}

// Whether a ring was drawn: along each of the control's four sides, on its
// outermost pixels or just outside them, most pixels changed. What changes
// inside (a caret, a row drawn as current, a scrolled text) leaves a side
// or more as it was.
bool ringDrawn(const QImage& a, const QImage& b, const QRect& control)
{
    if (a.size() != b.size())
        return true;
    const auto side = [&](QPoint from, QPoint step, QPoint outwards, int count) {
        double most = 0.0;
        for (int out = 0; out < kAround; ++out)
            most = std::max(most, changedAlong(a, b, from + out * outwards, step, count));
        return most >= 0.5;
    };
    const qreal ratio = a.devicePixelRatio();
    const QRect r(QPoint(int(control.left() * ratio), int(control.top() * ratio)),
                  QSize(int(control.width() * ratio), int(control.height() * ratio)));
    return side(r.topLeft(), {1, 0}, {0, -1}, r.width()) && side(r.bottomLeft(), {1, 0}, {0, 1}, r.width())
           && side(r.topLeft(), {0, 1}, {-1, 0}, r.height()) && side(r.topRight(), {0, 1}, {1, 0}, r.height());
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
        // The viewport of a scrolling list is part of its list.
        auto* area = qobject_cast<QAbstractScrollArea*>(widget);
        if (auto* around = qobject_cast<QAbstractScrollArea*>(widget->parentWidget()); around && around->viewport() == widget)
            continue;
        // Only what shows: a control outside the part of the window its
        // parents show has nothing to mark. A scrolling list shows through
        // its viewport, which covers it.
        const QWidget* shown = area ? area->viewport() : widget;
        if (window->isVisible() && shown->visibleRegion().isEmpty())
            continue;
        reached << widget;
    }
    return reached;
}

QStringList faults(QWidget* window, const QStringList& ringed, const QStringList& ownLook)
{
    QStringList found;
    if (!window)
        return found;
    QWidget* top = window->window();
    QApplication::setActiveWindow(top);
    top->activateWindow();
    settle();
    QStringList ringedLeft = ringed;
    for (QWidget* widget : reachedByTab(window)) {
        if (ownLook.contains(widget->objectName()))
            continue;
        const bool hasRing = ringed.contains(widget->objectName());
        ringedLeft.removeAll(widget->objectName());
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        settle();
        QRect control;
        const QImage without = pictureAround(widget, &control);
        // As a Tab key gives it: the window knows the keyboard moved the
        // focus, which the desktop's styles look at.
        top->setAttribute(Qt::WA_KeyboardFocusChange);
        widget->setFocus(Qt::TabFocusReason);
        settle();
        if (!widget->hasFocus()) {
            found << described(widget) + QStringLiteral(" does not take the focus Tab gives it");
            continue;
        }
        // A field selects its text when Tab gives it the focus: the
        // selection is no ring.
        if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            field->deselect();
            settle();
        }
        const bool differs = ringDrawn(without, pictureAround(widget, &control), control);
        if (differs && !hasRing)
            found << described(widget) + QStringLiteral(" draws a focus ring");
        else if (!differs && hasRing)
            found << described(widget) + QStringLiteral(" shows no focus ring");
        widget->clearFocus();
    }
    for (const QString& name : std::as_const(ringedLeft))
        found << name + QStringLiteral(" is not reached by Tab");
    settle();
    return found;
}

} // namespace FocusMarkCheck
