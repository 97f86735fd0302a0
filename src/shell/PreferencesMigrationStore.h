#pragma once
// The preference store as the migration sees it.
#include "app/PreferenceMigration.h"

class Preferences;

class PreferencesMigrationStore : public MigrationStore {
public:
    explicit PreferencesMigrationStore(Preferences& prefs) : m_prefs(prefs) {}
    QString getValue(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void setValueEmailTemplate(const SeedEmailTemplate& emailTemplate) override;

private:
    Preferences& m_prefs;
};
