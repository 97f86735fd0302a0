#pragma once
// The framework's plain canvas: a control that hands its pointer, key and
// paint events to its owner. A handler left empty means the event is not
// wired. MouseDown answering true asks for the drag and the release.
#include <QWidget>
#include <functional>

class QMimeData;
class QPainter;

class EditorCanvas : public QWidget {
    Q_OBJECT
public:
    explicit EditorCanvas(QWidget* parent = nullptr);

    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseDrag;
    std::function<void(int x, int y)> MouseUp;
    std::function<void(int x, int y)> MouseMove;
    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;
    std::function<void(int x, int y)> DoubleClick;
    std::function<bool(const QString& key)> KeyDown;
    std::function<void(QPainter& g)> Paint;
    // A contextual click: x, y canvas points, the click on the screen.
    std::function<void(int x, int y, const QPoint& global)> ContextMenu;

    // The keyboard modifiers and the button of the mouse event being handled.
    Qt::KeyboardModifiers eventModifiers() const { return m_modifiers; }
    Qt::MouseButton eventButton() const { return m_button; }
    // Ends a press whose release the platform took (a system drag started
    // from it) as that release would have: MouseUp at p when it was claimed.
    void finishPress(const QPoint& p);
    QString HelpTag;

    // ---- drag and drop ----
    // Raised as a drag enters and moves over the canvas (x, y in points);
    // refuse stops a drop at that point, copyCursor shows the copy cursor.
    // Setting DragOver makes the canvas accept drops.
    struct DragAnswer {
        bool refuse = false;
        bool copyCursor = false;
    };
    std::function<DragAnswer(int x, int y, const QMimeData* data)> DragOver;
    // True when the drop is taken; false refuses it.
    std::function<bool(int x, int y, const QMimeData* data)> DropObject;
    std::function<void()> DragExit;
    // ---- end drag and drop ----

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void noteEvent(QMouseEvent* event);
    DragAnswer answerDrag(QDragMoveEvent* event);

    bool m_tracking = false;
    Qt::KeyboardModifiers m_modifiers;
    Qt::MouseButton m_button = Qt::NoButton;
};
