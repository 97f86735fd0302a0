#include "imaging/pipeline/ImagingPreferences.h"

#include "app/WholeNumbers.h"
#include "prefs/WorkerSettings.h"

#include <QLocale>

QString ImagingPreferences::value(const QString& key)
{
    return WorkerSettings::text(key);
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
