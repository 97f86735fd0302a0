#pragma once
// The pixelation warning pop-up: a grey speech bubble with a one-line text,
// its tail pointing up, shown beside the pointer in a borderless window in
// front of the program's windows. The editor holds at most one such window.
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

namespace EditorPreview {

// The pop-up picture for a display scale factor S: 300 S wide and
// (70 + 15) S high, transparent outside the bubble and its tail.
QImage pixelationBubblePicture(const QString& message, double S, int fontSizeRegular);

// A borderless, see-through window in front of the program's windows that
// shows one picture scaled into its whole area.
class PixelationWarningWindow : public QWidget {
public:
    explicit PixelationWarningWindow(QWidget* owner);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

// Shows the pop-up at the pointer's screen position (points), moved left by
// the warning icon's width, unless a visible one exists: that one keeps its
// place and text. Either way `flag` (the editor's pixelationWarningFlag)
// becomes true. A new window replaces `window`; `owner` keeps it no longer
// than the editor.
void showPixelationWarning(QWidget*& window, bool& flag, QWidget* owner, const QString& message,
                           QPoint pointerOnScreen, int warningIconWidth, double S, int fontSizeRegular);

// Hides the pop-up when the last pointer move showed none (flag false).
void hidePixelationWarningUnlessShown(QWidget* window, bool flag);

} // namespace EditorPreview
