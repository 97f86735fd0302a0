#pragma once
// The settings the rendering and imaging code reads where it runs. The
// preference store is the GUI thread's; a run handed to another thread (a
// zeel, a gallery export, the slideshow's frames, the strip's thumbnails, the
// spread strip's pictures) takes the settings once when it starts there
// (`now()`) and works under a StandIn of them, so a setting changed or a store
// replaced or gone during the run reaches none of its pictures, and the whole
// run is made with the settings it started with.
#include "prefs/PreferenceValues.h"

#include <QString>

namespace WorkerSettings {

// The settings of the calling thread: a StandIn's where one lives; else, on
// the GUI thread, the store's as they stand (none without a store). A thread
// of a run's takes them here to hand them on to the threads it shares its
// work with. Elsewhere a fault (GuiThreadOnly tells it) that still answers
// with the store's.
PreferenceValues now();
// One setting's text as `now()` has it ("" when not stored).
QString text(const QString& key);

// While one lives on a thread, the settings read there are these.
class StandIn {
public:
    explicit StandIn(PreferenceValues values);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

private:
    PreferenceValues m_values;
    const PreferenceValues* m_before;
};

} // namespace WorkerSettings
