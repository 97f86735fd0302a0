#pragma once
// A job that may be stopped part-way (a zeel run) tells the work it shares
// out that it is to stop: the thread that runs the job installs its stop
// signal with a Scope; the pieces that thread hands to other threads (the
// bands of SideBySide, the photo loads of JpegPrefetch) carry it along; the
// long loops (a decode's rows, a sharpening's bands) ask stopAsked() as
// they go and throw WorkStopped, which the job catches where it drops the
// piece in hand. Work on a thread without a signal is never stopped.
#include <atomic>
#include <functional>
#include <memory>

// Not a std::exception, so that no handler of failures takes a stop for
// one (a photo that could not be read, a spread that could not be drawn).
struct WorkStopped {};

namespace WorkStop {

// Set once the job is to stop; read from any thread.
using Signal = std::shared_ptr<const std::atomic<bool>>;

// The calling thread's signal, or null.
Signal current();
// The calling thread's job is to stop.
bool stopAsked();
// Throws WorkStopped when the calling thread's job is to stop.
void throwIfAsked();

// Runs `work` with `signal` installed; false when it ended on WorkStopped.
bool runStoppable(const Signal& signal, const std::function<void()>& work);

// Work done for the screen alone (the editor's decodes, the home card's
// cover, a slideshow's pictures) is of no use once the program quits, and
// the quit would wait for it: such work is started under screenWork() (as
// it is handed to its thread, run with runStoppable), and the quit calls
// endScreenWork(), which stops all of it at once. Work started after that
// runs under a new signal.
Signal screenWork();
void endScreenWork();

// Installs `signal` as the calling thread's for as long as it lives (a null
// one: the thread's work is not stopped, whatever its caller's).
class Scope {
public:
    explicit Scope(Signal signal);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Signal m_previous;
};

} // namespace WorkStop
