#pragma once
// How a window that follows work (a copy, a run, a transfer) ends, on every
// path and in one way. While the work goes on, Cancel and Escape ask it to
// stop and the window stays for what it ends with; the close box, the
// quit's close and any other close ask it to stop too, and the window then
// closes as soon as the work has ended. The owner says when the work is
// over (done, stopped or failed): a close asked meanwhile is carried out
// then, and from then on every close, Escape included, closes the window.
// Nothing else holds such a window open: it overrides neither reject() nor
// its close event to refuse a close.
#include <QObject>
#include <functional>

class QWidget;

class WorkWindow : public QObject {
    Q_OBJECT
public:
    // `stop` asks the work to stop (it then ends as it can, and the owner
    // calls ended()); empty when the work cannot be stopped part-way: a
    // close then waits for its end.
    static WorkWindow* adopt(QWidget* window, std::function<void()> stop);
    // The window's own, or null.
    static WorkWindow* of(const QWidget* window);

    // The work is under way (until ended()).
    void started();
    // The window's Cancel: the work is asked to stop, once.
    void cancel();
    // Escape: Cancel while the work goes on, then the window's close.
    void escape();
    // The work is over. A close asked while it went on is carried out now;
    // `closeNow` closes the window in any case (it has nothing to show once
    // its work is over).
    void ended(bool closeNow = false);

    bool working() const { return m_working; }
    // Asked to stop and not yet ended.
    bool stopping() const { return m_working && m_stopAsked; }
    // A close came while the work went on: the window goes when it ends.
    bool closeAsked() const { return m_closeAsked; }

signals:
    // Emitted once per piece of work, when it is first asked to stop: the
    // window says so and greys its Cancel.
    void stopRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WorkWindow(QWidget* window, std::function<void()> stop);
    void askToStop();
    void closeWindow();

    QWidget* m_window;
    std::function<void()> m_stop;
    bool m_working = false;
    bool m_stopAsked = false;
    bool m_closeAsked = false;
};
