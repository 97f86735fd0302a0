#include "maker/CatalogueCsvExport.h"

#include "suppliers/SupplierAlbum.h"
#include "suppliers/SupplierPreferences.h"
#include "maker/MakerText.h"

#include <QIODevice>

namespace CatalogueCsvExport {
namespace {
bool writeText(QIODevice& out, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return out.write(bytes) == bytes.size();
}
} // namespace

bool write(QIODevice& out, const SupplierPreferences& store)
{
    const QString head = QStringLiteral("\nMajorVersion = %1\nMinorVersion = %2\n\n"
                                        "setValue(\"MajorVersion\", me.MajorVersion)\n"
                                        "setValue(\"MinorVersion\", me.MinorVersion)\n\n"
                                        "Supplier,Album Name,Width,Height,Trim,DPI,Color Profile,Center to Trim,"
                                        "Gutter Trim,Center to Gutter,Gutter Trim Units,Gutter Trim Value,Safe Guides,"
                                        "Safe Guides Units,Safe Guides Value,Start Right End Left,Zeel as,"
                                        "Zeel as Format,Minimum Spreads,Maximum Spreads\n")
                             .arg(store.MajorVersion)
                             .arg(store.MinorVersion);
    if (!writeText(out, head))
        return false;
    for (const QString& name : store.getSavedSupplierNames()) {
        const auto supplier = store.getSupplier(name);
        QString lines = name + QLatin1Char('\n');
        for (const auto& a : supplier->AlbumSizes) {
            lines += name + QLatin1Char(',') + a->Name + QLatin1Char(',') + MakerText::number(a->Width)
                     + QLatin1Char(',') + MakerText::number(a->Height) + QLatin1Char(',')
                     + MakerText::number(a->Trim) + QLatin1Char(',') + QString::number(a->DPI)
                     + QStringLiteral(",,,,,,,,,,,,,") + QString::number(a->minSpreadCount) + QLatin1Char(',')
                     + QString::number(a->maxSpreadCount) + QLatin1Char('\n');
        }
        if (!writeText(out, lines))
            return false;
    }
    return writeText(out, QStringLiteral("save\n\n"));
}

} // namespace CatalogueCsvExport
