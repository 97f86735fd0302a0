#include "maker/SupplierFromRows.h"

#include "suppliers/CatalogueNumbers.h"

using CatalogueNumbers::leadingNumber;
using CatalogueNumbers::leadingWhole;

Supplier supplierFromRows(const QString& name, const QList<QStringList>& rows)
{
    Supplier supplier;
    supplier.Name = name;
    for (const QStringList& row : rows) {
        const auto cell = [&row](int column) { return row.value(column); };
        const auto text = [&](int column, QString& field) {
            if (cell(column) != QLatin1String("-"))
                field = cell(column);
        };
        auto size = std::make_shared<SupplierAlbum>();
        size->Name = cell(0).trimmed();
        size->Width = leadingNumber(cell(1));
        size->Height = leadingNumber(cell(2));
        size->Trim = leadingNumber(cell(3));
        size->DPI = leadingWhole(cell(4));
        text(6, size->ColorProfile);
        text(7, size->centerToTrim);
        text(8, size->gutterTrimOn);
        text(9, size->centerToGutter);
        text(10, size->gutterTrimUnits);
        text(11, size->gutterTrimValue);
        text(12, size->safeGuidesOn);
        text(13, size->safeGuidesUnits);
        text(14, size->safeGuidesValue);
        text(15, size->startrightendleft);
        text(16, size->zeelas);
        text(17, size->zeelasFormat);
        size->minSpreadCount = leadingWhole(cell(18));
        size->maxSpreadCount = leadingWhole(cell(19));
        supplier.AlbumSizes << size;
    }
    return supplier;
}
