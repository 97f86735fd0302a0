#pragma once
// The desktop's ping, as the benches measure the window through it: a timer
// on the GUI thread answers every 2 ms while the thread runs its events,
// and the longest stretch between two answers is the longest the window
// did not answer.
#include <QObject>
#include <QTimer>
#include <functional>

// CLOCK_MONOTONIC, ns.
qint64 monotonicNs();
// The processor time of the calling thread, ns.
qint64 threadCpuNs();

class GuiPing : public QObject {
public:
    // `onAnswer` (if given) runs at every answer with its time, after the
    // measures are taken: for a bench that traces its blocks.
    explicit GuiPing(std::function<void(qint64 now)> onAnswer = {});
    void reset();
    // The longest wait since reset, in ms, the ping's own period left out.
    double longestMs() const;
    // The GUI thread's own processor time within that wait, in ms.
    double longestBusyMs() const { return m_longestBusy / 1e6; }
    // The most processor time the GUI thread spent between two answers, in
    // ms: its own longest work, whatever else the machine runs (a wait also
    // counts the time the thread waited for a processor).
    double busiestMs() const { return m_busiest / 1e6; }
    // When the longest wait ended (CLOCK_MONOTONIC, ns): to find it in a trace.
    qint64 longestEnded() const { return m_longestEnded; }

private:
    QTimer m_timer;
    std::function<void(qint64)> m_onAnswer;
    qint64 m_last = 0;
    qint64 m_lastBusy = 0;
    qint64 m_longest = 0;
    qint64 m_longestBusy = 0;
    qint64 m_longestEnded = 0;
    qint64 m_busiest = 0;
};
