#pragma once
// The settings window: a thin host for the settings page frame. The frame's
// OK and Cancel buttons close it on a one-shot timer, so it is never closed
// from inside the handler of one of its own controls; Escape and the title
// bar's close button close it at once. Only OK saves.
#include <QDialog>

class QTimer;
class ccPreferences;

class WindowSettings : public QDialog {
    Q_OBJECT
public:
    // A new window, built, opened and put on screen (centred on the main
    // window). Most callers use global() instead.
    explicit WindowSettings(QWidget* parent = nullptr);

    // The open settings window (shown or hidden), or a new one.
    static WindowSettings* global();

    QWidget* Rectangle1() const { return m_rectangle; }
    ccPreferences* ccPreferences1() const { return m_frame; }
    QTimer* TimerClose() const { return m_timerClose; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Event_Open();
    void TimerClose_Action();

    QWidget* m_rectangle;
    ccPreferences* m_frame;
    QTimer* m_timerClose;
    bool m_closed = false;
};
