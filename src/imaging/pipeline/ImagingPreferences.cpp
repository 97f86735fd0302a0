#include "imaging/pipeline/ImagingPreferences.h"

#include "app/AppContext.h"
#include "app/WholeNumbers.h"

#include <QLocale>
#include <QVariant>

#if __has_include("prefs/Preferences.h")
#include "prefs/Preferences.h"
#define FOLVANE_HAS_PREFERENCE_STORE 1
#endif

QString ImagingPreferences::value(const QString& key)
{
#ifdef FOLVANE_HAS_PREFERENCE_STORE
    if (Preferences* prefs = appContext().prefs)
        return QVariant(prefs->getValue(key)).toString().trimmed();
#else
    Q_UNUSED(key);
#endif
    return {};
}

QString ImagingPreferences::colorProfile()
{
    return value(QStringLiteral("ColorProfile"));
}

Sharpening ImagingPreferences::sharpening()
{
    return sharpeningFrom([](const QString& key) { return value(key); });
}

Sharpening ImagingPreferences::sharpeningFrom(const std::function<QString(const QString& key)>& value)
{
    auto real = [&](const QString& key) { return QLocale::c().toDouble(value(key).trimmed()); };
    Sharpening settings;
    settings.Type = value(QStringLiteral("sharpenBasic")).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("Basic")
        : QStringLiteral("Expert");
    settings.amountBasic = truncatedInteger(real(QStringLiteral("sharpenAmountv2")));
    settings.rad1 = real(QStringLiteral("sharpenExpertRadius1"));
    settings.amt1 = real(QStringLiteral("sharpenExpertAmount1"));
    settings.thr1 = real(QStringLiteral("sharpenExpertThreshold1"));
    settings.rad2 = real(QStringLiteral("sharpenExpertRadius2"));
    settings.amt2 = real(QStringLiteral("sharpenExpertAmount2"));
    settings.thr2 = real(QStringLiteral("sharpenExpertThreshold2"));
    return settings;
}

ImagingSettings ImagingPreferences::snapshot()
{
    return {colorProfile(), sharpening()};
}
