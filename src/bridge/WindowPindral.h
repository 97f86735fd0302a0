#pragma once
// File › Send To Pindral…: the window that holds the hand-off panel. There
// is at most one; asking for it while it is open brings that same window
// (its path field as the user left it) to the front. It deletes itself when
// closed; a close during a send stops the send first.
#include <QWidget>

class CCPindral;

class WindowPindral : public QWidget {
    Q_OBJECT
public:
    // The open window, or null.
    static WindowPindral* current();
    // The open window, or a new one (its panel set up from the sibling's
    // preferences); shown, not modal, in front.
    static WindowPindral* showShared();

    CCPindral* CCPindral1() const { return m_panel; }

private:
    WindowPindral();
    void Event_Open();

    CCPindral* m_panel = nullptr;
};
