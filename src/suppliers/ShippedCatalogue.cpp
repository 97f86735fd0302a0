#include "suppliers/ShippedCatalogue.h"

#include "app/Exceptions.h"
#include "suppliers/SupplierAlbum.h"

#include <QFile>
#include <QStringList>

namespace ShippedCatalogue {

QList<ShippedSize> parse(const QString& text)
{
    QList<ShippedSize> rows;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        bool okW = false, okH = false, okT = false, okD = false;
        ShippedSize row;
        if (cells.size() == 7) {
            row.supplier = cells[0];
            row.name = cells[1];
            row.width = cells[2].toDouble(&okW);
            row.height = cells[3].toDouble(&okH);
            row.trim = cells[4].toDouble(&okT);
            row.dpi = cells[5].toLongLong(&okD);
            row.stated = cells[6] == QLatin1String("stated");
        }
        const bool sourceKnown = cells.size() == 7
            && (cells[6] == QLatin1String("stated") || cells[6] == QLatin1String("derived"));
        if (!(okW && okH && okT && okD && sourceKnown) || row.supplier.isEmpty())
            throw IOException(QStringLiteral("The built-in supplier catalogue is damaged at line %1.").arg(i + 1));
        rows << row;
    }
    return rows;
}

const QList<ShippedSize>& sizes()
{
    static const QList<ShippedSize> table = [] {
        QFile in(QStringLiteral(":/suppliers/shipped-catalogue.tsv"));
        if (!in.open(QIODevice::ReadOnly))
            throw IOException(QStringLiteral("The built-in supplier catalogue is missing from the program."));
        return parse(QString::fromUtf8(in.readAll()));
    }();
    return table;
}

namespace {
std::shared_ptr<SupplierAlbum> albumOf(const ShippedSize& row)
{
    auto size = std::make_shared<SupplierAlbum>();
    size->Name = row.name;
    size->Width = row.width;
    size->Height = row.height;
    size->Trim = row.trim;
    size->DPI = row.dpi;
    return size;
}
} // namespace

QList<Supplier> suppliers()
{
    QList<Supplier> list;
    for (const ShippedSize& row : sizes()) {
        if (list.isEmpty() || list.last().Name != row.supplier) {
            list.append(Supplier{});
            list.last().Name = row.supplier;
        }
        list.last().AlbumSizes << albumOf(row);
    }
    return list;
}

Supplier supplier(const QString& name)
{
    Supplier found;
    for (const ShippedSize& row : sizes()) {
        if (row.supplier.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        found.Name = row.supplier;
        found.AlbumSizes << albumOf(row);
    }
    return found;
}

} // namespace ShippedCatalogue
