#pragma once
// Starts a zeel run for the editor and follows it: one output thread per
// editor, a new progress window per run, and a 50 ms timer on the GUI
// thread that copies the progress into the window and, once the run is
// over, fills the warnings and switches the window to its result view.
#include "output/ZeelJob.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class Preferences;
class WindowZeelProgress;
class ZeelAlbum;
class ZeelThread;

class ZeelDriver : public QObject {
    Q_OBJECT
public:
    explicit ZeelDriver(QObject* parent = nullptr);
    ~ZeelDriver() override;

    // Counts an accepted press of the zeel button in "ZeelButtonCounter":
    // absent gives 1, otherwise the stored number + 1 cut toward zero
    // (a text that does not start with a number counts as 0).
    static void countPress(Preferences& prefs);

    // Starts a run on `album`, a copy the run owns (taken on this thread).
    // False, and nothing changes, while an earlier run is still going.
    bool start(QWidget* windowParent, ZeelJob job, std::unique_ptr<ZeelAlbum> album);
    bool running() const;
    // A run is starting (its window paints) or running.
    bool busy() const { return m_starting || running(); }
    // Asks the running run to stop: the spread in hand is dropped, the file
    // being written finished; a run still starting does not begin.
    void cancel();
    // cancel() as the window's Cancel does (the window says it stops), then
    // waits with the events running until the run has ended: the spread in
    // hand is dropped where it is (its photos' decodes, their sharpening,
    // its drawing), the one being written is finished whole, a cut PDF
    // removed.
    void stop();

    // The album the last run was of goes: the window of that run, over by
    // then, goes with it, and no tip follows (the photographer did not
    // close it). A run still going keeps its window.
    void albumGoes();

    // One poll (the timer calls it every 50 ms while a run lasts).
    void tick();

    ZeelThread* thread() const { return m_thread; }
    WindowZeelProgress* window() const { return m_window; }

    // Called on the GUI thread once a run is over, with the mode the
    // editor keeps ("spreads"/"pages") and the output folder; the editor
    // redraws and reloads its current spread at display size.
    std::function<void(const QString& modeAfterRun, const QString& folder)> onFinished;
    // Called on the GUI thread when a run's progress window is closed (the
    // editor offers its cog-button tip then).
    std::function<void()> onWindowClosed;

private:
    ZeelThread* m_thread = nullptr;
    QPointer<WindowZeelProgress> m_window;
    QTimer m_timer;
    bool m_starting = false;
    bool m_startCancelled = false;
};
