#pragma once
// The proofing window: one at a time, made on first use and again after it
// was closed, holding the proofing panel. It is shown over the main window
// when the main window switches to the proofing view; closing it ends the
// panel. Saving the album while it shows runs the panel's Setup again.
// Escape, the window manager's close and a quit leave it as the shown
// face's Cancel does.
#include <QDialog>

class CCKestrixUpload;
class KestrixHost;

class WindowGalvo : public QDialog {
    Q_OBJECT
public:
    // The one window, made (as a child window of parent) when there is none.
    static WindowGalvo* window(QWidget* parent = nullptr);
    // The window when one is open, else null.
    static WindowGalvo* existing();

    CCKestrixUpload* CCKestrixUpload1() const { return m_panel; }

    // WindowMain.SetCurrentContainerControl for the proofing view: shows the
    // window, links the panel to the main window and runs its Setup.
    static void showFor(KestrixHost* host, QWidget* parent);

    ~WindowGalvo() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit WindowGalvo(QWidget* parent);
    CCKestrixUpload* m_panel;
};
