#pragma once
// The maker's publisher "Upload Album Supplier": shows the local catalogue
// in the preset-album form for a last check (its album-creation parts
// hidden), publishes it to the maker's two publication scripts, mails the
// catalogue code file to the developers, and can lead back to a new editor.
// No close box; Esc does nothing.
#include <QDialog>

class QKeyEvent;

class CCPresetAlbum;
class MakerMailSocket;
class QLabel;
class QPushButton;
class QTimer;

class WindowPublish : public QDialog {
    Q_OBJECT
public:
    explicit WindowPublish(QWidget* parent = nullptr);

    CCPresetAlbum* CCPresetAlbum1() const;
    QPushButton* PushButton1() const;
    QPushButton* PushButton2() const;
    QLabel* Label1() const;
    MakerMailSocket* emailSocketSettings() const;
    QTimer* Timer1() const;

    void Event_Open();
    // The publication; returns false (the press is not claimed).
    bool PushButton1_MouseDown(int x, int y);
    // Closes this window and shows a new editor, modally, Publish enabled.
    bool PushButton2_MouseDown(int x, int y);
    void emailSocketSettings_MessageSent();
    void emailSocketSettings_ServerError(const QString& reason);
    void emailSocketSettings_MessageMayHaveGone(const QString& cause);
    void Timer1_Action();


protected:
    // Esc does nothing: the window closes through its buttons only.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setButtonsEnabled(bool on);
};
