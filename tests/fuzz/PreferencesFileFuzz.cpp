// Feeds arbitrary bytes to the preference store as "preferences.txt" and does
// what a start does with them: reads the store, migrates it, and asks it for
// every kind of record it keeps (galleries with their enciphered passwords,
// e-mail templates, frame styles, layout codes, recent lists, hyperlinks).
// Whatever the bytes, nothing may crash; and what the store saves must read
// back as the same settings, key for key and in the same order.
#include "FuzzSupport.h"

#include "app/PreferenceMigration.h"
#include "shell/PreferencesMigrationStore.h"
#include "prefs/Preferences.h"

#include <cstdlib>

namespace {
using Snapshot = QList<std::pair<QString, QString>>;

Snapshot snapshot(const Preferences& prefs)
{
    Snapshot values;
    for (const QString& key : prefs.preferenceItemNamesList())
        values.append({key, prefs.getValue(key).toString()});
    return values;
}

void askForEveryRecord(Preferences& prefs)
{
    for (const QString& name : prefs.getSavedGalleryNames())
        prefs.getGallery(name);
    for (const QString& name : prefs.getSavedEmailTemplateNames())
        prefs.getEmailTemplate(name);
    for (const QString& name : prefs.getSavedHyperLinks())
        prefs.getValueHyperlink(name);
    for (const QString& name : prefs.OLDgetSavedTemplateNames())
        prefs.getTemplate(name);
    for (int count = 0; count <= 4; ++count)
        prefs.GetLayoutStrings(count);
    prefs.getRecentProjects();
    prefs.getRecentAlbumSizes();
    prefs.getMaxTemplateSize();
    prefs.getImageExt();
    prefs.getImageType();
    prefs.getSequenceNumber();
    prefs.getAllValues();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::setUp();
    const QString file = Fuzz::configFolder() + QStringLiteral("/preferences.txt");
    if (!Fuzz::writeStoreFile(file, data, size))
        return 0;
    Snapshot saved;
    {
        Preferences prefs;
        PreferencesMigrationStore store(prefs);
        PreferenceMigration::migrate(store, PreferenceMigration::versionForm(2, 1, 4));
        askForEveryRecord(prefs);
        saved = snapshot(prefs);
        if (!prefs.save())
            return 0;
    }
    Preferences reread;
    if (snapshot(reread) != saved)
        std::abort();
    return 0;
}
