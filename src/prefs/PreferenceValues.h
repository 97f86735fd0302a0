#pragma once
// The preference store's settings as they stood when taken
// (Preferences::values()): a value, so work handed to another thread reads
// the settings it was started with, whatever the store does meanwhile (a
// change, a new store, its end as the program ends). Taking one copies the
// store's table, so nothing of it is shared with the store's own, which the
// GUI thread changes in place.
#include "prefs/FrameStyleRecord.h"

#include <QHash>
#include <QString>

class PreferenceValues {
public:
    // A setting: its key as the store first met it, and its trimmed text.
    struct Entry {
        QString key;
        QString value;
    };
    // Folded key -> entry, as the store keeps them.
    using Map = QHash<QString, Entry>;

    // No store: every key reads "" and every frame style is the default one.
    PreferenceValues() = default;
    PreferenceValues(const Map& values, bool hasMap) : m_values(values), m_hasMap(hasMap) {}

    // As Preferences::getValue: the stored text, "" for a key not stored.
    QString text(const QString& key) const;
    // As Preferences::getTemplate: the style stored under the name, or the
    // default style.
    FrameStyleRecord frameStyle(const QString& name) const;

private:
    Map m_values;
    bool m_hasMap = false;
};
