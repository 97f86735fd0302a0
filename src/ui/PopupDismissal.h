#pragma once
// Closes a pop-up panel drawn inside a window (the editor's spread strip,
// the font and size lists of the text-box dialog) the way a menu closes:
// when the pointer moves away from it, on a click outside it, on Escape
// (which then does nothing else) unless the panel leaves Escape to its
// window, and when another window takes the input (a question, another
// program). It listens only while the panel is shown.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

class QWidget;
class QWindow;

class PopupDismissal : public QObject {
public:
    // `zone` answers, in screen coordinates, where the pointer may be
    // without closing the panel (the panel, its backdrop and the control
    // that opened it); `close` hides the panel and whatever belongs to it.
    enum class Escape { ClosesPanel, LeftToWindow };
    PopupDismissal(QWidget* panel, std::function<QRect()> zone, std::function<void()> close,
                   Escape escape = Escape::ClosesPanel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void listen(bool on);
    void focusWindowChanged(QWindow* window);
    bool isInPanelsWindow(const QObject* watched) const;
    void dismiss();

    QPointer<QWidget> m_panel;
    std::function<QRect()> m_zone;
    std::function<void()> m_close;
    Escape m_escape = Escape::ClosesPanel;
    bool m_listening = false;
    QMetaObject::Connection m_focus;
};
