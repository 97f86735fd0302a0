#pragma once
// Edge locks for controls placed by absolute geometry.
//
// A container lists each child with the edges it is locked to. The child's
// distances to its parent's edges are taken from the design frame it was
// placed in (also when negative: a control placed beyond an edge stays
// beyond it) and re-applied whenever the parent changes size:
// - locked left and right: keeps both distances and stretches;
// - locked right only: keeps its distance to the right edge;
// - locked on neither: keeps its left. The same holds vertically.
//
// The anchors also tell the container when a size change is over: `Resizing`
// comes with every size change (after the locks are applied), `Resized` once
// the size has stayed put for a short while.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>

class QWidget;

namespace Lock {
enum Edge : unsigned { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };
}

class ControlAnchors : public QObject {
    Q_OBJECT
public:
    // The container's size when the anchors are made is the starting point.
    // Watches `container` (every parent whose children are anchored must be
    // watched: pass it to `watch`). The debounce is how long the size must
    // stay unchanged before `Resized`.
    explicit ControlAnchors(QWidget* container, int debounceMs = 120);

    // Also re-applies the locks of the children of `parent` when it changes
    // size (a control that holds anchored controls of its own).
    void watch(QWidget* parent);

    // Locks `child` to its parent's edges; the distances are taken against
    // `designParentSize`, the parent's size in the design frame, and the
    // child's geometry as it stands now (relative to its parent).
    void lock(QWidget* child, unsigned edges, QSize designParentSize);
    // Re-takes the distances of an already locked child from its current
    // geometry and its parent's current size (after code moved it).
    void retake(QWidget* child);
    unsigned edgesOf(const QWidget* child) const;

    // Applies the locks of every child of `parent` at the parent's size.
    void apply(QWidget* parent);

    // While false, size changes are not reported (locks still apply).
    void setReporting(bool on) { m_reporting = on; }
    QTimer& debounceTimer() { return m_debounce; }

signals:
    void Resizing();
    void Resized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Distances {
        QPointer<QWidget> child;
        unsigned edges = 0;
        int left = 0, top = 0, right = 0, bottom = 0; // to the parent's edges
        int width = 0, height = 0;
    };
    static Distances measure(QWidget* child, unsigned edges, QSize parentSize);
    static QRect place(const Distances& d, QSize parentSize);

    QWidget* m_container;
    QHash<const QWidget*, Distances> m_locks;
    QTimer m_debounce;
    bool m_reporting = true;
    QSize m_lastSize;
};
