#include "maker/InternalUseCsv.h"

#include "suppliers/CatalogueNumbers.h"
#include "maker/MakerText.h"

#include <QRegularExpression>

namespace InternalUseCsv {

const QStringList& headings()
{
    static const QStringList names = {
        "Product Name",      "Width",             "Height",        "Trim",
        "DPI",               "Units",             "Colour Profile", "Center to Trim",
        "Gutter Trim",       "Center to Gutter",  "Gutter Trim Units", "Gutter Trim Value",
        "Safe Guides",       "Safe Guides Units", "Safe Guides Value", "Start Right End Left",
        "Zeel As",           "Zeel Format",       "Minimum Spreads", "Maximum Spreads"};
    return names;
}

const QList<int>& columnWidths()
{
    static const QList<int> widths = {90, 50, 50, 50, 50, 50, 90, 90, 70, 110,
                                      110, 110, 80, 110, 110, 120, 70, 90, 50, 50};
    return widths;
}

Import read(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    Import import;
    for (const QString& line : text.split(lineEnd)) {
        QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() < 2)
            continue;
        if (fields.first().isEmpty()) {
            import.skippedEmptyRows = true;
            continue;
        }
        if (fields.size() > kColumns)
            fields = fields.mid(0, kColumns);
        import.rows << fields;
    }
    return import;
}

QString supplierNameFromFileName(const QString& fileName)
{
    if (!fileName.startsWith(QLatin1String("VQ - "), Qt::CaseInsensitive)
        || !fileName.endsWith(QLatin1String("- Internal Use.csv"), Qt::CaseInsensitive))
        return QString();
    const qsizetype length = fileName.size() - 5 - 19;
    return length > 0 ? fileName.mid(5, length) : QStringLiteral("");
}

QString trimText(const QString& inchText, bool millimetres)
{
    const double inches = CatalogueNumbers::leadingNumber(inchText);
    return MakerText::number(millimetres ? inches * 25.4 : inches);
}

} // namespace InternalUseCsv
