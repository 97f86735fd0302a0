#pragma once
// The frame shared by the bubble pop-up windows: a small borderless window
// that holds one panel and paints its speech-bubble outline (winShape)
// behind it, hiding itself when the pointer leaves it. Each window class is
// reached through an accessor that returns the open instance or makes a new
// one, hidden; closing destroys it, and the next call makes another.
#include "editor/colours/BubbleOutline.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class BubbleWindow : public QWidget {
public:
    qint64 arcSize = 20;
    qint64 arrowSize = 6;
    // Everything of the outline outside the bubble.
    QColor transparentColor = QColor(234, 234, 234);
    // The outline that setup builds; null until then.
    QImage winShape;

    // Builds the outline for the arrow code at the window's display scale
    // and keeps it in winShape. The two numbers do not change the outline.
    void makeVQshape(qint64 x, qint64 y, const QString& arrowCode);
    // Receives the finished outline; the window's shape comes from setup.
    void ShapeForm(const QImage& outline, const QColor& keyColour);
    // Switches the border off, builds the outline, shapes the window to it
    // and shows it; closes the window instead when no outline comes out.
    void setup();

    void Event_Deactivate();
    void Event_MouseExit() { hide(); }

    // True once the window has been closed (it is then on its way out).
    bool isClosed() const { return m_closed; }

    // The open instance held in `slot`, or a new one made hidden.
    template <class W>
    static W* implicitInstance(QPointer<W>& slot)
    {
        if (!slot || slot->isClosed())
            slot = new W();
        return slot.data();
    }

protected:
    BubbleWindow(const char* className, int width, int height, const QString& arrowCode, bool hidesOnDeactivate);

    // Hooks of the window classes around the shared steps.
    virtual bool outlineSizeAccepted(const BubbleOutlineSizes& sizes) const
    {
        (void)sizes;
        return true;
    }
    virtual void outlineFailed() {}
    virtual void beforeSetup() {}
    virtual void afterShown() {}

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_arrowCode;
    bool m_hidesOnDeactivate;
    bool m_closed = false;
};
