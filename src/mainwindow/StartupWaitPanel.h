#pragma once
// What the window shows while an album handed over at the start waits for
// the start-up's check of the maker's server: what it waits for, and a
// button that stops the wait so that the album opens at once.
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

class StartupWaitPanel : public QWidget {
public:
    StartupWaitPanel(QWidget* parent, std::function<void()> stopWaiting);

    QLabel* message() const { return m_message; }
    QPushButton* openNow() const { return m_openNow; }

private:
    QLabel* m_message = nullptr;
    QPushButton* m_openNow = nullptr;
};
