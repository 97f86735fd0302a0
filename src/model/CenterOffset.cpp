#include "model/CenterOffset.h"

#include "model/LeadingNumber.h"
#include "prefs/WorkerSettings.h"

namespace Centring {

namespace {
QString preferenceText(const QString& key)
{
    return WorkerSettings::text(key);
}

bool isTrue(const QString& text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
} // namespace

Choices Choices::fromPreferences()
{
    Choices choices;
    choices.toTrim = isTrue(preferenceText(QStringLiteral("centerToTrim")));
    choices.toGutter = isTrue(preferenceText(QStringLiteral("centerToGutter")));
    choices.gutterTrimValue = leadingNumber(preferenceText(QStringLiteral("gutterTrimValue")));
    choices.gutterInMillimetres =
        preferenceText(QStringLiteral("gutterTrimUnits")).compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0;
    return choices;
}

double forGroup(double w, const Choices& choices, const std::optional<Album>& album)
{
    if (!album)
        return 0;
    const double halfSpread = album->width / 2;
    const bool onePageWide = w - halfSpread >= -5 && w - halfSpread <= 5;
    if (onePageWide)
        return 0;
    double shift = 0;
    if (choices.toTrim)
        shift = album->trim / 2;
    if (choices.toGutter) {
        const double inches = choices.gutterInMillimetres ? choices.gutterTrimValue / 25.4
                                                          : choices.gutterTrimValue;
        shift = shift - album->dpi * inches / 2;
    }
    return shift;
}

double forText(qint64 w, const Choices& choices, const std::optional<Album>& album)
{
    if (!choices.toTrim || !album)
        return 0;
    if (double(w) == album->width / 2)
        return 0;
    return album->trim / 2;
}

} // namespace Centring

namespace ModuleImage {

double getCenterOffset(double groupWidth, const std::optional<Centring::Album>& openAlbum)
{
    return Centring::forGroup(groupWidth, Centring::Choices::fromPreferences(), openAlbum);
}

double getCenterOffsetText(qint64 textWidth, const std::optional<Centring::Album>& openAlbum)
{
    return Centring::forText(textWidth, Centring::Choices::fromPreferences(), openAlbum);
}

} // namespace ModuleImage
