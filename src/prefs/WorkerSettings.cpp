#include "prefs/WorkerSettings.h"

#include "app/AppContext.h"
#include "app/GuiThreadOnly.h"
#include "prefs/Preferences.h"

namespace WorkerSettings {

namespace {
thread_local const PreferenceValues* tStandIn = nullptr;

PreferenceValues storeValues()
{
    const Preferences* prefs = appContext().prefs;
    return prefs ? prefs->values() : PreferenceValues();
}
} // namespace

PreferenceValues now()
{
    if (tStandIn)
        return *tStandIn;
    GuiThreadOnly::check(QStringLiteral("the preference store's settings"));
    return storeValues();
}

QString text(const QString& key)
{
    if (tStandIn)
        return tStandIn->text(key);
    GuiThreadOnly::check(QStringLiteral("the preference store's \"%1\"").arg(key));
    const Preferences* prefs = appContext().prefs;
    return prefs ? prefs->getValue(key).toString().trimmed() : QString();
}

StandIn::StandIn(PreferenceValues values) : m_values(std::move(values)), m_before(tStandIn)
{
    tStandIn = &m_values;
}

StandIn::~StandIn()
{
    tStandIn = m_before;
}

} // namespace WorkerSettings
