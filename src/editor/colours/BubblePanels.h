#pragma once
// The speech-bubble panels that colour choosers and the spread strip hang
// in under the control that opened them: a translucent light-grey rounded
// body with a small arrow on its top edge. CCBubbleWindowGeneric is the
// bubble alone, a backdrop its host places under another control;
// CCBubbleWindowBGColor holds a background-colour chooser and hides itself
// when the chooser asks or its window stops being the active one.
#include <QWidget>

class CCBGColor;
class EditorCanvas;
class QPainter;

// Paints the bubble over a w × h area: the arrow, then the body, both in
// grey 217 at alpha 238; nothing else.
void paintSpeechBubble(QPainter& g, int w, int h);

class CCBubbleWindowGeneric : public QWidget {
    Q_OBJECT
public:
    explicit CCBubbleWindowGeneric(QWidget* parent = nullptr);
    EditorCanvas* CanvasBubble() const { return m_canvas; }

signals:
    // The pointer left the panel.
    void MouseExit();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    EditorCanvas* m_canvas = nullptr;
};

class CCBubbleWindowBGColor : public CCBubbleWindowGeneric {
    Q_OBJECT
public:
    explicit CCBubbleWindowBGColor(QWidget* parent = nullptr);
    CCBGColor* CCBGColor1() const { return m_chooser; }

    void CCBGColor1_ButtonClicked(const QString& name) { (void)name; }
    void CCBGColor1_hideParent() { hide(); }
    void Event_Deactivate() { hide(); }

signals:
    // The panel was hidden, by whatever path.
    void hidden();

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CCBGColor* m_chooser = nullptr;
};
