#include "albums/AlbumDetails.h"

#include "albums/AlbumGeometry.h"
#include "app/Dates.h"

#include <cmath>

namespace AlbumDetails {

QString displayName(const QString& fileName)
{
    QString name = fileName;
    name.remove(QStringLiteral(".folvane"), Qt::CaseInsensitive);
    return name;
}

QString sizeText(double spreadWidth, double pageHeight, double dpi, const QString& units)
{
    if (!(dpi > 0) || !std::isfinite(dpi))
        return {};
    const AlbumGeometry::PixelSize typed = AlbumGeometry::typedSize(spreadWidth, pageHeight, 0, dpi, units);
    // A size no album has (a damaged file) gets no line.
    constexpr double kBeyondReach = 1e12;
    if (!(std::abs(typed.width) < kBeyondReach) || !(std::abs(typed.height) < kBeyondReach))
        return {};
    // The size as it was given, whole: never cut to fewer digits.
    return AlbumGeometry::fieldNumber(typed.width) + QStringLiteral(" x ") + AlbumGeometry::fieldNumber(typed.height)
           + QLatin1Char(' ') + units;
}

QString spreadCountText(qsizetype spreads)
{
    return QString::number(spreads) + QStringLiteral(" spreads");
}

QString savedLine(const QDateTime& modified)
{
    const QDate day = modified.toLocalTime().date();
    return QStringLiteral("Last saved ") + QString::number(day.day()) + QLatin1Char(' ')
        + Globals::toggleMonth(day.month()) + QStringLiteral(", ") + QString::number(day.year());
}

QStringList cardLines(const QString& company, const QString& companySize, const QString& size,
                      const QString& spreads, const QString& saved)
{
    QStringList lines;
    if (!company.isEmpty()) {
        lines << company;
        if (!companySize.isEmpty())
            lines << companySize;
        else if (!size.isEmpty())
            lines << size;
    } else if (!size.isEmpty()) {
        lines << size;
    }
    lines << spreads << saved;
    while (lines.size() < 4)
        lines << QString();
    return lines;
}

QString toCaption(const QString& name)
{
    QString caption = name;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString fromCaption(const QString& caption)
{
    QString name = caption;
    return name.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace AlbumDetails
