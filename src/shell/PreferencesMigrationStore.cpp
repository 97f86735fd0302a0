#include "shell/PreferencesMigrationStore.h"

#include "prefs/EmailTemplate.h"
#include "prefs/Preferences.h"

QString PreferencesMigrationStore::getValue(const QString& key) const
{
    return m_prefs.getValue(key).toString();
}

void PreferencesMigrationStore::setValue(const QString& key, const QVariant& value)
{
    m_prefs.setValue(key, value);
}

void PreferencesMigrationStore::setValueEmailTemplate(const SeedEmailTemplate& seed)
{
    EmailTemplate t; // cc stays empty
    t.body = seed.body;
    t.subject = seed.subject;
    t.name = seed.name;
    m_prefs.setValueEmailTemplate(t);
}
