#pragma once
// The program's message box: a notice with OK, or a Yes/No question, with
// the warning icon or the program's icon. It grows 12 pixels per line of the
// message, and further when the message wraps to more lines than that room
// holds, so the whole text shows; never past the screen's available height
// (the message then scrolls). Return answers its default button (OK, or
// Yes).
#include <QColor>
#include <QDialog>

class QLabel;
class QScrollArea;
class ZSButtonPicture;

class ZSMsgBoxWindow : public QDialog {
    Q_OBJECT
public:
    ZSMsgBoxWindow(const QString& text, bool yesNo, bool warningIcon, QWidget* parent = nullptr);

    bool alertPicture = false;
    bool result = false;
    bool soundbeep = true;

    // The window's background once it opens (App.dayModeBackgroundRegular).
    static QColor& openBackgroundColour();

    // Lines of a message: every CR LF, LF or CR ends one; empty pieces count.
    static int lineCount(const QString& text);
    // 160, or 160 + 12 n for n > 1 lines: the least height of a box.
    static int naturalHeight(int lines);

    QLabel* Label1 = nullptr;
    QScrollArea* labelArea = nullptr; // holds Label1; scrolls when the box is capped
    QWidget* Canvas1 = nullptr;
    ZSButtonPicture* WQButtonNo = nullptr;
    ZSButtonPicture* WQButtonYes = nullptr;
    ZSButtonPicture* WQButtonOK = nullptr;

    void WQButtonYes_Action();
    void WQButtonOK_Action();
    void WQButtonNo_Action();

    // Shows the box modally; returns when a button closed it.
    void ShowModal();

signals:
    void buttonClicked(bool result);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override; // no close except by its buttons

private:
    void Event_Open();
    void answer(bool value);
    void placeControls();
    bool m_yesNo;
};
