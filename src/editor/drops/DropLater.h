#pragma once
// The platform delivers a drop from inside its own drag handling (a drag the
// program starts runs in QDrag::exec) and goes on with the target window once
// the drop event returns: it answers the drag's source through that window's
// native window. A drop's work is long (its question, the photos' reading,
// their layout) and lets the window answer as it goes, so a quit meanwhile
// closed the window, its native window went, and the platform's handling
// crashed on it after the drop. The drop event therefore only takes the drop
// in; its work runs from the event loop once no drag of the program's own is
// running.
#include <QObject>
#include <functional>

namespace DropLater {

// Held around the run of a drag the program starts (QDrag::exec): a drop
// taken in meanwhile waits for it to end.
class DragRunning {
public:
    DragRunning();
    ~DragRunning();
    DragRunning(const DragRunning&) = delete;
    DragRunning& operator=(const DragRunning&) = delete;
};

// Runs `work` from the event loop once no drag of the program's own runs;
// never once `context` has gone. Until it has ended every other drag is
// refused (DropGate). GUI thread.
void take(QObject* context, std::function<void()> work);

// Drops taken in whose work has not ended yet.
int underWay();

} // namespace DropLater
