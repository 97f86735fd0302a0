#pragma once
// The only place where the image pipeline reads the user's preferences. A job
// takes one snapshot when it starts and passes it down, so a setting changed
// mid-run (or a preview window's working settings) cannot reach it halfway.
// The reads are those of the calling thread (WorkerSettings): the store's on
// the GUI thread, a run's own on the threads it works under a StandIn.
#include "imaging/pipeline/Sharpening.h"

#include <QString>
#include <functional>

struct ImagingSettings {
    QString colorProfile;   // "ColorProfile": the working profile's name
    Sharpening sharpening;  // the output sharpening
};

namespace ImagingPreferences {
// The stored text of a key (ignoring case), trimmed; empty when absent or
// when no preference store is open. As WorkerSettings::text.
QString value(const QString& key);
QString colorProfile();
// "sharpenBasic" true gives Type "Basic", anything else "Expert"; absent
// numbers read as 0.
Sharpening sharpening();
// The same reading of the sharpening keys from another store: `value` gives
// a key's stored text.
Sharpening sharpeningFrom(const std::function<QString(const QString& key)>& value);
ImagingSettings snapshot();
} // namespace ImagingPreferences
