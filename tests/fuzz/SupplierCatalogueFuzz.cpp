// Feeds arbitrary bytes to the supplier catalogue store as "suppliers.txt",
// builds every supplier it names with all its album sizes, then saves it and
// reads the saved file again: nothing may crash, the saved file must hold
// every record once, and the saved catalogue must give the same suppliers,
// sizes (in the same order), limits and requirements.
#include "FuzzSupport.h"

#include "prefs/PreferenceFileFormat.h"
#include "suppliers/SupplierAlbum.h"
#include "suppliers/SupplierPreferences.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <cstdlib>

namespace {
const QString kSupplierWord = QStringLiteral("suppliername");

// The names the catalogue stores suppliers under (keys "<name>suppliername").
QStringList supplierNames(const QByteArray& file)
{
    QStringList names;
    for (const auto& record : PreferenceFileFormat::parse(QString::fromUtf8(file)))
        if (record.key.endsWith(kSupplierWord, Qt::CaseInsensitive))
            names << record.key.left(record.key.size() - kSupplierWord.size());
    return names;
}

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// True when no key stands twice in the file (letter case ignored).
bool everyRecordOnce(const QByteArray& file)
{
    QSet<QString> keys;
    for (const auto& record : PreferenceFileFormat::parse(QString::fromUtf8(file))) {
        const QString key = record.key.trimmed().toLower();
        if (keys.contains(key))
            return false;
        keys.insert(key);
    }
    return true;
}

// Everything a supplier record holds, as one text per field.
QStringList describe(const SupplierPreferences& catalogue, const QStringList& names)
{
    QStringList lines;
    lines << QString::number(catalogue.majorVersion()) << QString::number(catalogue.minorVersion());
    for (const QString& name : names) {
        const auto supplier = catalogue.getSupplier(name);
        lines << supplier->Name;
        for (const auto& album : supplier->AlbumSizes) {
            if (supplier->getSupplierAlbum(album->Name) == nullptr)
                std::abort(); // a listed size must be found by its own name
            lines << album->Name << QString::number(album->DPI) << QString::number(album->minSpreadCount)
                  << QString::number(album->maxSpreadCount);
            for (const QString& requirement : SupplierAlbum::requirementNames())
                lines << album->getRequirement(requirement).toString();
        }
    }
    return lines;
}

QList<double> measures(const SupplierPreferences& catalogue, const QStringList& names)
{
    QList<double> values;
    for (const QString& name : names) {
        const auto supplier = catalogue.getSupplier(name);
        for (const auto& album : supplier->AlbumSizes)
            values << album->Width << album->Height << album->Trim;
    }
    return values;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::setUp();
    const QString file = Fuzz::scratchPath(QStringLiteral("suppliers.txt"));
    if (!Fuzz::writeStoreFile(file, data, size))
        return 0;
    const QStringList names = supplierNames(Fuzz::bytes(data, size));
    QStringList before;
    QList<double> beforeMeasures;
    {
        SupplierPreferences catalogue(file);
        before = describe(catalogue, names);
        beforeMeasures = measures(catalogue, names);
        catalogue.save();
    }
    // A store that could not read its file leaves it as it was: only what a
    // save wrote is judged.
    QFile saved(file);
    if (saved.open(QIODevice::ReadOnly)) {
        const QByteArray written = saved.readAll();
        if (written != Fuzz::bytes(data, size) && !everyRecordOnce(written))
            std::abort();
    }
    const SupplierPreferences reread(file);
    const QList<double> afterMeasures = measures(reread, names);
    if (describe(reread, names) != before || afterMeasures.size() != beforeMeasures.size())
        std::abort();
    for (qsizetype i = 0; i < afterMeasures.size(); ++i)
        if (!same(afterMeasures[i], beforeMeasures[i]))
            std::abort();
    return 0;
}
