#include "albums/AlbumDetails.h"

#include "app/Dates.h"
#include "app/WholeNumbers.h"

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
    const bool inches = units.compare(QLatin1String("inches"), Qt::CaseInsensitive) == 0;
    const double width = inches ? (spreadWidth / 2) / dpi : ((spreadWidth / 2) * 25.4) / dpi;
    const double height = inches ? pageHeight / dpi : (pageHeight * 25.4) / dpi;
    if (!std::isfinite(width) || !std::isfinite(height))
        return {};
    // Sizes are shown cut toward zero, never rounded up.
    const auto whole = [](double v) { return QString::number(truncatedInteger(v)); };
    return whole(width) + QStringLiteral(" x ") + whole(height) + QLatin1Char(' ') + units;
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
