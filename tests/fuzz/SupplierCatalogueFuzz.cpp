// Feeds arbitrary bytes to the supplier catalogue store as "suppliers.txt",
// builds every supplier it names with all its album sizes, then saves it and
// reads the saved file again: nothing may crash, the saved file must hold
// each record after every supplier whose name it holds, and the saved
// catalogue must give the same suppliers, sizes, limits and requirements,
// the sizes in the same order where the supplier's record holds the name
// its key gives. The store lists a supplier's sizes under the name its
// record holds; where that name is another (a record edited by hand, a key
// repeated with another name, the later one read), its sizes stand in the
// save's groups by their keys, as the format has it, and come back in the
// order the saved file holds them.
#include "FuzzSupport.h"

#include "prefs/PreferenceFileFormat.h"
#include "suppliers/SupplierAlbum.h"
#include "suppliers/SupplierPreferences.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <algorithm>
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

// The save's form: after each supplier's name line stand only records that
// hold the supplier's name (the text before "suppliername") in their key or
// value, each once; a record that holds no supplier's name stands once, after
// the last group. Versions come first, each once.
bool writtenInGroups(const QByteArray& file)
{
    const auto records = PreferenceFileFormat::parse(QString::fromUtf8(file));
    // A name line's prefix, as the save takes it: looked for within the
    // first 200 characters.
    const auto isName = [](const QString& key) {
        return key.contains(kSupplierWord, Qt::CaseInsensitive) && !key.contains(QLatin1String("version"), Qt::CaseInsensitive);
    };
    const auto prefixOf = [](const QString& key) {
        const qsizetype end = key.left(200).indexOf(kSupplierWord, 0, Qt::CaseInsensitive);
        return key.left(end >= 0 ? end : std::min<qsizetype>(key.size() - kSupplierWord.size(), 200));
    };
    QStringList prefixes;
    for (const auto& record : records)
        if (isName(record.key.trimmed()))
            prefixes << prefixOf(record.key.trimmed());
    const auto holds = [](const auto& record, const QString& prefix) {
        return !prefix.isEmpty()
            && (record.key.contains(prefix, Qt::CaseInsensitive) || record.value.contains(prefix, Qt::CaseInsensitive));
    };
    QSet<QString> inGroup;
    QSet<QString> once; // versions and records of no supplier
    QString prefix;
    bool inTail = false;
    for (const auto& record : records) {
        const QString key = record.key.trimmed().toLower();
        if (key.contains(QLatin1String("version")) || inTail) {
            if (once.contains(key))
                return false;
            once.insert(key);
            continue;
        }
        if (isName(record.key.trimmed())) {
            prefix = prefixOf(record.key.trimmed());
            inGroup.clear();
            continue;
        }
        if (!holds(record, prefix)) {
            // The records of no supplier follow the last group.
            for (const QString& other : prefixes)
                if (holds(record, other))
                    return false;
            inTail = true;
            once.insert(key);
            continue;
        }
        if (inGroup.contains(key))
            return false;
        inGroup.insert(key);
    }
    return true;
}

// A supplier's sizes as the comparison takes them: as listed, or in the
// order of their names where its record holds another name than its key
// (two sizes of one name read every field from the same keys).
QList<std::shared_ptr<SupplierAlbum>> sizesOf(const Supplier& supplier, const QString& name)
{
    QList<std::shared_ptr<SupplierAlbum>> sizes = supplier.AlbumSizes;
    if (supplier.Name.compare(name, Qt::CaseInsensitive) != 0)
        std::stable_sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) { return a->Name < b->Name; });
    return sizes;
}

// Everything a supplier record holds, as one text per field.
QStringList describe(const SupplierPreferences& catalogue, const QStringList& names)
{
    QStringList lines;
    lines << QString::number(catalogue.majorVersion()) << QString::number(catalogue.minorVersion());
    for (const QString& name : names) {
        const auto supplier = catalogue.getSupplier(name);
        lines << supplier->Name;
        for (const auto& album : sizesOf(*supplier, name)) {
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
        for (const auto& album : sizesOf(*supplier, name))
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
        if (written != Fuzz::bytes(data, size) && !writtenInGroups(written))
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
