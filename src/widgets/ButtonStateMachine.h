#pragma once
// The up / hover / down state machine shared by the drawn buttons. The state
// is a text, "up", "hover" or "down", compared without regard to case; any
// other text is stored as it is and shows the button's background only.
#include <QString>
#include <QWidget>

class ButtonStateMachine : public QWidget {
    Q_OBJECT
public:
    explicit ButtonStateMachine(QWidget* parent = nullptr);

    QString state() const { return mstate; }
    // Stores the text and redraws, also when the text is unchanged.
    void setState(const QString& state);

    bool sticky = false;

    static bool isState(const QString& state, const char* name);

protected:
    // Raised at the moments of the state machine; each button raises its
    // own events from them.
    virtual void raiseAction() = 0;
    virtual void raiseMouseOver() = 0;
    virtual void raiseMouseExit() = 0;
    // A button that ignores the pointer entering and leaving (disabled).
    virtual bool ignoresPointerCrossing() const { return false; }
    // Whether a press asks for the keyboard focus first.
    virtual bool takesFocusOnPress() const { return true; }

    bool isInside(const QPointF& point) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QString mstate;
};
