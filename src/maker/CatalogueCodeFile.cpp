#include "maker/CatalogueCodeFile.h"

#include "suppliers/SupplierAlbum.h"
#include "suppliers/SupplierPreferences.h"
#include "maker/MakerText.h"

#include <QIODevice>

namespace CatalogueCodeFile {
namespace {

QString quoted(const QString& text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

bool writeLines(QIODevice& out, const QString& lines)
{
    const QByteArray bytes = lines.toUtf8();
    return out.write(bytes) == bytes.size();
}

} // namespace

QString supplierVariable(const QString& listedName)
{
    QString name = listedName;
    for (QChar removed : {u' ', u'-', u'\'', u'.', u'+', u'/', u'\\'})
        name.remove(removed);
    return name.toLower();
}

QString albumBlock(const SupplierAlbum& a)
{
    QString block;
    const auto line = [&block](const QString& text) { block += text + QLatin1Char('\n'); };
    const auto optional = [&](const char* statement, const QString& value) {
        if (!value.isEmpty())
            line(QLatin1String(statement) + value);
    };
    line(QStringLiteral("tempAlbum = New SupplierAlbum"));
    line(QStringLiteral("tempAlbum.Name = ") + quoted(a.Name));
    line(QStringLiteral("tempAlbum.Width = ") + MakerText::number(a.Width));
    line(QStringLiteral("tempAlbum.Height = ") + MakerText::number(a.Height));
    line(QStringLiteral("tempAlbum.trim = ") + MakerText::number(a.Trim));
    line(QStringLiteral("tempAlbum.DPI = ") + QString::number(a.DPI));
    optional("tempAlbum.colorProfile = ", a.ColorProfile);
    optional("tempAlbum.centerToTrim = ", a.centerToTrim);
    if (!a.gutterTrimOn.isEmpty()) {
        line(QStringLiteral("tempAlbum.gutterTrimOn = ") + a.gutterTrimOn);
        line(QStringLiteral("tempAlbum.gutterTrimValue = ") + a.gutterTrimValue);
    }
    optional("tempAlbum.centerToGutter = ", a.centerToGutter);
    optional("tempAlbum.gutterTrimUnits = ", a.gutterTrimUnits);
    if (!a.safeGuidesOn.isEmpty()) {
        line(QStringLiteral("tempAlbum.safeGuidesOn = ") + a.safeGuidesOn);
        line(QStringLiteral("tempAlbum.safeGuidesValue = ") + a.safeGuidesValue);
    }
    optional("tempAlbum.safeGuidesUnits = ", a.safeGuidesUnits);
    optional("tempAlbum.startRightEndLeft = ", a.startrightendleft);
    optional("tempAlbum.zeelAs = ", a.zeelas);
    optional("tempAlbum.zeelAsFormat = ", a.zeelasFormat);
    line(QStringLiteral("tempAlbum.minSpreadCount = ") + QString::number(a.minSpreadCount));
    line(QStringLiteral("tempAlbum.maxSpreadCount = ") + QString::number(a.maxSpreadCount));
    line(QString());
    return block;
}

bool write(QIODevice& out, const SupplierPreferences& store)
{
    const QString header = QStringLiteral("\nme.MajorVersion = %1\nme.MinorVersion = %2\n\n"
                                          "setValue(\"MajorVersion\", me.MajorVersion)\n"
                                          "setValue(\"MinorVersion\", me.MinorVersion)\n\n"
                                          "Dim tempAlbum As SupplierAlbum\n\n")
                               .arg(store.MajorVersion)
                               .arg(store.MinorVersion);
    if (!writeLines(out, header))
        return false;
    for (const QString& listed : store.getSavedSupplierNames()) {
        const auto supplier = store.getSupplier(listed);
        const QString variable = supplierVariable(listed);
        QString block = QStringLiteral("Dim ") + variable + QStringLiteral(" as new Supplier\n") + variable
                        + QStringLiteral(".Name = ") + quoted(listed) + QStringLiteral("\n\n");
        for (const auto& album : supplier->AlbumSizes)
            block += albumBlock(*album) + variable + QStringLiteral(".AlbumSizes.Append tempAlbum\n\n");
        block += QStringLiteral("setValueSupplier(") + variable + QStringLiteral(")\n\n");
        if (!writeLines(out, block))
            return false;
    }
    return writeLines(out, QStringLiteral("save\n\n"));
}

} // namespace CatalogueCodeFile
