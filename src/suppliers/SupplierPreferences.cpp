#include "suppliers/SupplierPreferences.h"

#include "app/Answers.h"
#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "app/FileProbes.h"
#include "app/FileErrors.h"
#include "app/ProgramFolder.h"
#include "app/StoreFileRead.h"
#include "app/StoreFileWrite.h"
#include "suppliers/CatalogueGroups.h"
#include "suppliers/CatalogueNumbers.h"
#include "suppliers/ShippedCatalogue.h"
#include "suppliers/SupplierAlbum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cmath>

using CatalogueNumbers::leadingNumber;
using CatalogueNumbers::leadingWhole;

namespace {
// How often the catalogue file is prepared or written before the store
// gives up and keeps its records in memory.
constexpr int kFileTries = 3;
const QString kItemMarker = QStringLiteral("<PreferenceItem>");
const QString kValueMarker = QStringLiteral("<PreferenceValue>");
const QString kEndWords = QStringLiteral("This is the End");
const QString kSupplierWord = QStringLiteral("suppliername");
const QString kSizeWord = QStringLiteral("albumname");

SupplierPreferences::StoreReplacer& storeReplacer()
{
    static SupplierPreferences::StoreReplacer replacer;
    return replacer;
}

// A number as the catalogue writes it: whole numbers without a decimal
// point, others in the shortest form that reads back to the same value.
QString numberText(double value)
{
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString yesNo(const QString& word)
{
    return word.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 ? QStringLiteral("true")
                                                                          : QStringLiteral("false");
}

QString unit(const QString& word)
{
    return word.compare(QLatin1String("Inches"), Qt::CaseInsensitive) == 0 ? QStringLiteral("inches")
                                                                             : QStringLiteral("mm");
}

// The key words of one album size, as the store writes them.
const QStringList& sizeKeyWords()
{
    static const QStringList words = {
        "albumname",      "width",          "height",       "trim",           "dpi",
        "colorProfile",   "centerToTrim",   "gutterTrimOn", "gutterTrimValue", "centerToGutter",
        "gutterTrimUnits", "safeGuidesOn",  "safeGuidesValue", "safeGuidesUnits", "startRightEndLeft",
        "zeelAs",         "zeelAsFormat",   "minSpreadCount", "maxSpreadCount"};
    return words;
}
} // namespace

void SupplierPreferences::setApplicationStoreReplacer(StoreReplacer replacer)
{
    storeReplacer() = std::move(replacer);
}

SupplierPreferences::SupplierPreferences(const QString& file)
    : m_file(file)
{
    if (m_file.isEmpty()) {
        if (!prepareDefaultFile())
            return; // an empty store that works in memory; the file is not touched
        // A save cut short by a kill leaves its temporary file behind.
        Globals::removeStaleSaveFiles(m_file);
    }
    if (!QFileInfo::exists(m_file) && !createEmptyFile(nullptr))
        return;
    read();
}

bool SupplierPreferences::createEmptyFile(QString* problem)
{
    QFile created(m_file);
    if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly, ProgramFolder::kPrivateFile)) {
        const QString text = QStringLiteral("The supplier catalogue could not be created: ") + created.errorString();
        if (problem)
            *problem = text;
        else
            DebugLog::ZSSaveDebugLog(text);
        return false;
    }
    created.setPermissions(ProgramFolder::kPrivateFile);
    m_prefrencesisblank = true;
    return true;
}

bool SupplierPreferences::prepareDefaultFile()
{
    QString problem;
    bool warned = false;
    for (int attempt = 0; attempt < kFileTries; ++attempt) {
        if (initializePreferenceFile(&problem, warned))
            return true;
    }
    MessageSink::show(problem);
    DebugLog::ZSSaveDebugLog(QStringLiteral("The supplier catalogue could not be prepared: ") + problem);
    return false;
}

bool SupplierPreferences::initializePreferenceFile(QString* problem, bool& warnedUnwritable)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty() || (!QFileInfo(base).isDir() && !QDir().mkpath(base))) {
        *problem = QStringLiteral("The user preferences directory is not found on this computer!");
        return false;
    }
    if (!QFileInfo(base).isWritable() && !warnedUnwritable) {
        // An existing catalogue can still be read: tell the user and go on.
        warnedUnwritable = true;
        MessageSink::show(QStringLiteral("We are unable to write to the directory: ") + base
                          + QStringLiteral("  Please ensure you have permissions to write here."));
    }
    // The program's own folder, private to the user.
    const QString folder = ProgramFolder::ensure();
    if (folder.isEmpty()) {
        *problem = QStringLiteral("The folder could not be created: ") + base + QStringLiteral("/Folvane");
        return false;
    }
    m_file = folder + QStringLiteral("/suppliers.txt");
    return QFileInfo::exists(m_file) || createEmptyFile(problem);
}

void SupplierPreferences::read()
{
    // Only a regular file: a pipe in its place would hold the program for
    // ever. The start-up check tells the user about a catalogue it cannot
    // read.
    StoreFileRead::Contents contents =
        StoreFileRead::read(m_file, StoreFileRead::Bytes::Utf8, StoreFileRead::Writers::Anyone);
    if (!contents.text && contents.unusable && setAsideUnreadable(contents.problem))
        return;
    if (!contents.text) {
        // Read nothing: the store starts empty, works in memory and never
        // writes over the file it could not read.
        m_unreadable = contents.problem.isEmpty() ? QStringLiteral("it cannot be opened") : contents.problem;
        DebugLog::ZSSaveDebugLog(QStringLiteral("The supplier catalogue could not be read: ") + m_unreadable);
        return;
    }
    parse(*contents.text);
}

std::unique_ptr<SupplierPreferences> SupplierPreferences::fromText(const QString& text)
{
    std::unique_ptr<SupplierPreferences> store(new SupplierPreferences(TextOnly{}));
    store->parse(text);
    return store;
}

void SupplierPreferences::parse(const QString& text)
{
    m_dict.clear();
    m_keys.clear();
    m_keysLower.clear();
    m_keysListed.clear();
    m_sizesBySupplier.reset();
    const QStringList pieces = text.split(kItemMarker);
    // Room for every record at once: the tables grow by no rehash.
    m_dict.reserve(pieces.size());
    m_keys.reserve(pieces.size());
    m_keysLower.reserve(pieces.size());
    m_keysListed.reserve(pieces.size());
    for (const QString& piece : pieces) {
        const QStringList parts = piece.split(kValueMarker);
        if (parts.size() < 2)
            continue; // the end line, or text before the first record
        const QString key = parts[0].trimmed();
        // Every record read takes a place in the key order, so a key the file
        // repeats stands there twice; the later value wins.
        const QString lower = key.toLower();
        listKey(key, lower);
        auto it = m_dict.find(lower);
        if (it == m_dict.end())
            m_dict.insert(lower, Entry{key, parts[1].trimmed()});
        else
            it->value = parts[1].trimmed();
    }
    MajorVersion = leadingWhole(getValue(QStringLiteral("majorversion")).toString());
    MinorVersion = leadingWhole(getValue(QStringLiteral("minorversion")).toString());
}

bool SupplierPreferences::setAsideUnreadable(const QString& problem)
{
    // Text that is not UTF-8 would come back from the next save with every
    // such byte replaced, and a file larger than any catalogue is not read
    // at all: the file goes aside, under a name the user is told, and the
    // store starts on a new empty file (which the application fills with the
    // built-in catalogue).
    QString why;
    const QString aside = StoreFileRead::setAside(m_file, &why);
    if (aside.isEmpty())
        return false;
    DebugLog::ZSSaveDebugLog(QStringLiteral("The supplier catalogue was set aside: ") + problem);
    MessageSink::show(QStringLiteral("The supplier catalogue ") + QDir::toNativeSeparators(m_file)
                      + QStringLiteral(" could not be read (") + problem + QStringLiteral("). It was kept as ")
                      + QDir::toNativeSeparators(aside) + QStringLiteral(" and Folvane starts a new catalogue."));
    if (!createEmptyFile(nullptr))
        m_unreadable = QStringLiteral("a new catalogue file could not be made");
    // As if the new, empty file had been read: no records, version 0.0.
    parse(QString());
    return true;
}

QVariant SupplierPreferences::getValue(const QString& key) const
{
    const auto it = m_dict.constFind(key.toLower());
    return it == m_dict.constEnd() ? QString() : decode(it->value);
}

void SupplierPreferences::setValue(const QString& key, const QVariant& value)
{
    m_sizesBySupplier.reset();
    const QString lower = key.toLower();
    auto it = m_dict.find(lower);
    if (it == m_dict.end()) {
        if (m_keysListed.value(lower) == 0)
            listKey(key, lower);
        m_dict.insert(lower, Entry{key, encode(value.toString())});
    } else {
        it->value = encode(value.toString());
    }
}

void SupplierPreferences::listKey(const QString& key, const QString& lower)
{
    m_keys << key;
    m_keysLower << lower;
    ++m_keysListed[lower];
}

void SupplierPreferences::DeleteValue(const QString& key)
{
    m_sizesBySupplier.reset();
    const QString lower = key.toLower();
    m_dict.remove(lower);
    if (m_keysListed.value(lower) == 0)
        return;
    const qsizetype at = m_keysLower.indexOf(lower);
    m_keys.removeAt(at);
    m_keysLower.removeAt(at);
    if (--m_keysListed[lower] == 0)
        m_keysListed.remove(lower);
}

QString SupplierPreferences::getAllValues() const
{
    QString text;
    QSet<QString> written;
    for (const QString& lower : m_keysLower) {
        const auto it = m_dict.constFind(lower);
        if (it == m_dict.constEnd() || written.contains(lower))
            continue;
        written.insert(lower);
        text += it->key + QStringLiteral(" = ") + it->value.trimmed() + QLatin1Char('\n');
    }
    return text;
}

QByteArray SupplierPreferences::fileBytes() const
{
    // One line per record, each written once.
    struct Record {
        QString key;   // as stored (shares the store's text)
        QString value; // without surrounding white space
        QByteArray line; // the file's line, UTF-8, with its line end
        qsizetype firstPlace = 0; // its first place in the key order
        QString text() const { return kItemMarker + key + kValueMarker + value; }
    };
    QList<Record> versions, supplierNames, others;
    others.reserve(m_keys.size());
    QSet<const Entry*> seen;
    seen.reserve(m_keys.size());
    // Every place of a key the order holds more than once.
    QHash<QString, QList<qsizetype>> repeatedPlaces;
    const QString endKey = kEndWords.toLower();
    const QByteArray itemMarker = kItemMarker.toUtf8();
    const QByteArray valueMarker = kValueMarker.toUtf8();
    for (qsizetype place = 0; place < m_keysLower.size(); ++place) {
        const QString& lower = m_keysLower.at(place);
        const auto it = m_dict.constFind(lower);
        if (it == m_dict.constEnd() || lower == endKey)
            continue;
        if (m_keysListed.value(lower) > 1)
            repeatedPlaces[lower] << place;
        if (seen.contains(&*it))
            continue;
        seen.insert(&*it);
        Record record{it->key, it->value.trimmed(), {}, place};
        const QByteArray key = record.key.toUtf8();
        const QByteArray value = record.value.toUtf8();
        record.line.reserve(itemMarker.size() + key.size() + valueMarker.size() + value.size() + 1);
        record.line.append(itemMarker).append(key).append(valueMarker).append(value).append('\n');
        if (lower.contains(QLatin1String("version")))
            versions << std::move(record);
        else if (lower.contains(kSupplierWord))
            supplierNames << std::move(record);
        else
            others << std::move(record);
    }
    std::stable_sort(supplierNames.begin(), supplierNames.end(), [](const Record& a, const Record& b) {
        return a.text().compare(b.text(), Qt::CaseInsensitive) < 0;
    });

    // Each supplier's key prefix: what stands before "suppliername" (looked
    // for within the 200 characters after the marker).
    QStringList prefixes;
    prefixes.reserve(supplierNames.size());
    for (const Record& name : supplierNames) {
        const QString line = name.text();
        const QString head = line.mid(kItemMarker.size(), 200);
        qsizetype end = head.indexOf(kSupplierWord, 0, Qt::CaseInsensitive);
        if (end < 0)
            end = line.indexOf(kValueMarker) - kItemMarker.size() - kSupplierWord.size();
        prefixes << head.left(std::max<qsizetype>(end, 0));
    }
    QList<CatalogueGroups::Record> keyed;
    keyed.reserve(others.size());
    for (const Record& record : others)
        keyed.append({record.key, record.value});

    // The order of the records: by the supplier each belongs to, in the
    // order of the groups, then in key order, where a record the order
    // holds more than once counts at its first place after its own
    // supplier's name (the place its own group gave it when the file was
    // read: files of earlier versions wrote a record under every supplier
    // whose name it holds). So a supplier's records keep their order, and a
    // file the store wrote is written again the same.
    const QList<qsizetype> owners = CatalogueGroups::owners(prefixes, keyed);
    // The records of no supplier come after the last group.
    const qsizetype noGroup = supplierNames.size();
    const auto group = [&owners, noGroup](qsizetype r) { return owners.at(r) < 0 ? noGroup : owners.at(r); };
    QList<qsizetype> order(others.size());
    {
        // A size counts from the place of the name record its key begins
        // with, as the store lists the sizes it read (sizesBySupplier): that
        // need not be the name record of the group it stands in, whose key
        // may only begin alike ("Acmesuppliername<P>Acmesuppliername").
        QHash<QString, qsizetype> nameKeyAt;
        for (qsizetype place = 0; place < m_keys.size(); ++place) {
            const QString& key = m_keys.at(place);
            if (!key.endsWith(kSupplierWord, Qt::CaseInsensitive) || !m_dict.contains(m_keysLower.at(place)))
                continue;
            const QString name = key.left(key.size() - kSupplierWord.size()).toCaseFolded();
            if (!nameKeyAt.contains(name))
                nameKeyAt.insert(name, place);
        }
        QList<qsizetype> places(others.size());
        for (qsizetype r = 0; r < others.size(); ++r) {
            places[r] = others.at(r).firstPlace;
            const auto repeated = repeatedPlaces.constFind(others.at(r).key.toLower());
            if (repeated == repeatedPlaces.constEnd() || owners.at(r) < 0)
                continue;
            qsizetype nameAt = supplierNames.at(owners.at(r)).firstPlace;
            const QString& key = others.at(r).key;
            const QString& sizeName = others.at(r).value;
            const qsizetype nameEnd = key.size() - kSizeWord.size() - sizeName.size();
            if (key.endsWith(kSizeWord, Qt::CaseInsensitive) && nameEnd >= 0
                && QStringView(key).mid(nameEnd, sizeName.size()).compare(sizeName, Qt::CaseInsensitive) == 0)
                nameAt = nameKeyAt.value(key.left(nameEnd).toCaseFolded(), m_keys.size());
            const auto after = std::lower_bound(repeated->begin(), repeated->end(), nameAt);
            if (after != repeated->end())
                places[r] = *after;
        }
        for (qsizetype r = 0; r < others.size(); ++r)
            order[r] = r;
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return group(a) != group(b) ? group(a) < group(b) : places[a] < places[b];
        });
    }
    // After each supplier's name line the records it owns, each once: a
    // record that also names another supplier ("Pro Lab" holds "Pro") is
    // not written again under that one, so a file read is written back as
    // it was, never growing from save to save. A record no supplier takes
    // is still the user's and follows the last group.
    QByteArray bytes;
    bytes.reserve((versions.size() + supplierNames.size() + others.size() + 1) * 80);
    for (const Record& record : versions)
        bytes += record.line;
    qsizetype next = 0; // in order: the records of the groups before this one are written
    for (qsizetype g = 0; g < supplierNames.size(); ++g) {
        bytes += supplierNames.at(g).line;
        for (; next < order.size() && group(order.at(next)) == g; ++next)
            bytes += others.at(order.at(next)).line;
    }
    for (; next < order.size(); ++next) // the records of no supplier
        bytes += others.at(order.at(next)).line;
    bytes += itemMarker + kEndWords.toUtf8() + '\n';
    return bytes;
}

void SupplierPreferences::save()
{
    if (m_textOnly)
        return;
    m_dict.remove(kEndWords.toLower());
    if (m_file.isEmpty() && !prepareDefaultFile())
        return; // nowhere to write: the records stay in memory
    if (!m_unreadable.isEmpty()) {
        // What it held is unknown: the file is left as it is, and this store
        // keeps its records and stays the application's.
        MessageSink::show(QStringLiteral("The supplier catalogue could not be saved to ") + m_file
                          + QStringLiteral(": the file could not be read (") + m_unreadable
                          + QStringLiteral("), so Folvane does not write over it."));
        return;
    }
    const QByteArray bytes = fileBytes();
    QString problem;
    for (int attempt = 0; attempt < kFileTries; ++attempt) {
        bool refused = false;
        if (writeFile(bytes, &problem, &refused)) {
            replaceApplicationStore();
            return;
        }
        if (refused)
            break; // the same bytes would be refused again
    }
    // The old file stays whole; this store keeps its records and stays the
    // application's, so nothing the user changed is lost before the next try.
    DebugLog::ZSSaveDebugLog(QStringLiteral("Saving the supplier catalogue failed: ") + problem);
    MessageSink::show(QStringLiteral("The supplier catalogue could not be saved to ") + m_file + QStringLiteral(": ")
                      + problem);
}

bool SupplierPreferences::writeFile(const QByteArray& bytes, QString* problem, bool* refused) const
{
    // Through a temporary file and one rename: the old file stays whole
    // until the new one is, and stays when the next start would not read
    // the new one.
    const StoreFileWrite::Outcome outcome = StoreFileWrite::replaceStore(m_file, bytes, ProgramFolder::kPrivateFile);
    *problem = outcome.problem();
    *refused = !outcome.refused.isEmpty();
    return outcome.written;
}

void SupplierPreferences::replaceApplicationStore()
{
    if (!storeReplacer())
        return;
    // The replacer may release this store: nothing of it is touched after.
    StoreReplacer replacer = storeReplacer();
    replacer(std::make_unique<SupplierPreferences>());
}

void SupplierPreferences::PopulateShippedSuppliers()
{
    MajorVersion = ShippedCatalogue::kMajorVersion;
    MinorVersion = ShippedCatalogue::kMinorVersion;
    setValue(QStringLiteral("MajorVersion"), MajorVersion);
    setValue(QStringLiteral("MinorVersion"), MinorVersion);
    for (const Supplier& supplier : ShippedCatalogue::suppliers())
        setValueSupplier(supplier);
    save();
}

QStringList SupplierPreferences::getSavedSupplierNames() const
{
    QStringList names;
    QSet<QString> taken;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const QString& key = m_keys.at(i);
        const QString& lower = m_keysLower.at(i);
        if (key.endsWith(kSupplierWord, Qt::CaseInsensitive) && m_dict.contains(lower) && !taken.contains(lower)) {
            taken.insert(lower);
            names << key.left(key.size() - kSupplierWord.size());
        }
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

const QHash<QString, QList<qsizetype>>& SupplierPreferences::sizesBySupplier() const
{
    if (m_sizesBySupplier)
        return *m_sizesBySupplier;
    // A size key is the supplier's name, the size's name (the record's
    // value) and "albumname" run together: what stands before the value is
    // the supplier's name. Taking it from the key itself keeps apart
    // suppliers whose names begin alike ("Acme" and "Acme Books"), and one
    // pass over the keys serves every supplier.
    QHash<QString, QList<qsizetype>> index;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const QString& key = m_keys.at(i);
        if (!key.endsWith(kSizeWord, Qt::CaseInsensitive))
            continue;
        const auto record = m_dict.constFind(m_keysLower.at(i));
        if (record == m_dict.constEnd())
            continue;
        const QString sizeName = record->value.trimmed();
        const qsizetype nameEnd = key.size() - kSizeWord.size() - sizeName.size();
        if (nameEnd < 0 || QStringView(key).mid(nameEnd, sizeName.size()).compare(sizeName, Qt::CaseInsensitive) != 0)
            continue;
        index[key.left(nameEnd).toCaseFolded()] << i;
    }
    // Earlier versions wrote a size's record again under every other
    // supplier whose name it holds: a size the key order holds more than
    // once counts at its first place after its own supplier's name, where
    // its own group put it, so the sizes keep their order.
    QHash<QString, qsizetype> nameAt;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const QString& key = m_keys.at(i);
        if (!key.endsWith(kSupplierWord, Qt::CaseInsensitive) || !m_dict.contains(m_keysLower.at(i)))
            continue;
        const QString name = key.left(key.size() - kSupplierWord.size()).toCaseFolded();
        if (!nameAt.contains(name))
            nameAt.insert(name, i);
    }
    for (auto it = index.begin(); it != index.end(); ++it) {
        QList<qsizetype>& places = it.value();
        const bool repeats = std::any_of(places.begin(), places.end(),
                                         [this](qsizetype i) { return m_keysListed.value(m_keysLower.at(i)) > 1; });
        if (!repeats)
            continue;
        // Without a name record, simply the first place.
        const qsizetype from = nameAt.value(it.key(), m_keys.size());
        QHash<QString, qsizetype> chosen;
        for (qsizetype i : places) {
            const QString& lower = m_keysLower.at(i);
            const auto was = chosen.find(lower);
            if (was == chosen.end())
                chosen.insert(lower, i);
            else if (*was < from && i >= from)
                *was = i;
        }
        places = QList<qsizetype>(chosen.cbegin(), chosen.cend());
        std::sort(places.begin(), places.end());
    }
    m_sizesBySupplier = std::move(index);
    return *m_sizesBySupplier;
}

QStringList SupplierPreferences::getSavedSupplierAlbums(const QString& supplierName) const
{
    // A key the file lists twice counts once.
    QStringList sizes;
    QSet<QString> taken;
    const qsizetype n = supplierName.size();
    for (qsizetype i : sizesBySupplier().value(supplierName.toCaseFolded())) {
        const QString& key = m_keys.at(i);
        const QString& lower = m_keysLower.at(i);
        if (taken.contains(lower))
            continue;
        taken.insert(lower);
        sizes << key.mid(n, key.size() - kSizeWord.size() - n);
    }
    return sizes;
}

std::shared_ptr<Supplier> SupplierPreferences::getSupplier(const QString& name) const
{
    auto supplier = std::make_shared<Supplier>();
    const QString storedName = getValue(name + kSupplierWord).toString();
    if (storedName.isEmpty())
        return supplier;
    supplier->Name = storedName;
    for (const QString& listed : getSavedSupplierAlbums(storedName)) {
        auto size = std::make_shared<SupplierAlbum>();
        size->Name = getValue(name + listed + kSizeWord).toString();
        const QString prefix = name + size->Name;
        const auto text = [&](const QString& word) { return getValue(prefix + word).toString(); };
        size->Width = leadingNumber(text(QStringLiteral("width")));
        size->Height = leadingNumber(text(QStringLiteral("height")));
        size->Trim = leadingNumber(text(QStringLiteral("trim")));
        size->DPI = leadingWhole(text(QStringLiteral("dpi")));
        for (const QString& requirement : SupplierAlbum::requirementNames())
            *size->requirementField(requirement) = text(requirement);
        size->minSpreadCount = leadingWhole(text(QStringLiteral("minSpreadCount")));
        size->maxSpreadCount = leadingWhole(text(QStringLiteral("maxSpreadCount")));
        supplier->AlbumSizes << size;
    }
    return supplier;
}

void SupplierPreferences::setValueSupplier(const Supplier& supplier)
{
    const QString& s = supplier.Name;
    setValue(s + kSupplierWord, s);
    for (const auto& sizeRecord : supplier.AlbumSizes) {
        if (!sizeRecord)
            throw NilObjectException(QStringLiteral("An album size of the supplier is missing."));
        const SupplierAlbum& size = *sizeRecord;
        const QString p = s + size.Name;
        const auto put = [&](const char* word, const QString& value) { setValue(p + QLatin1String(word), value); };
        put("albumname", size.Name);
        put("width", numberText(size.Width));
        put("height", numberText(size.Height));
        put("trim", numberText(size.Trim));
        put("dpi", QString::number(size.DPI));
        if (!size.ColorProfile.isEmpty())
            put("colorProfile", size.ColorProfile);
        if (!size.centerToTrim.isEmpty())
            put("centerToTrim", yesNo(size.centerToTrim));
        if (!size.gutterTrimOn.isEmpty()) {
            put("gutterTrimOn", yesNo(size.gutterTrimOn));
            put("gutterTrimValue", size.gutterTrimValue);
        }
        if (!size.centerToGutter.isEmpty())
            put("centerToGutter", yesNo(size.centerToGutter));
        if (!size.gutterTrimUnits.isEmpty())
            put("gutterTrimUnits", unit(size.gutterTrimUnits));
        if (!size.safeGuidesOn.isEmpty()) {
            put("safeGuidesOn", yesNo(size.safeGuidesOn));
            put("safeGuidesValue", size.safeGuidesValue);
        }
        if (!size.safeGuidesUnits.isEmpty())
            put("safeGuidesUnits", unit(size.safeGuidesUnits));
        if (!size.startrightendleft.isEmpty())
            put("startRightEndLeft", yesNo(size.startrightendleft));
        if (!size.zeelas.isEmpty())
            put("zeelAs", size.zeelas.compare(QLatin1String("Spreads"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("spreads")
                              : QStringLiteral("pages"));
        if (!size.zeelasFormat.isEmpty())
            put("zeelAsFormat", size.zeelasFormat.compare(QLatin1String("Jpegs"), Qt::CaseInsensitive) == 0
                                    ? QStringLiteral("jpg")
                                    : QStringLiteral("pdf"));
        put("minSpreadCount", QString::number(size.minSpreadCount));
        put("maxSpreadCount", QString::number(size.maxSpreadCount));
    }
}

void SupplierPreferences::DeleteValueSupplier(const Supplier& supplier)
{
    for (const auto& size : supplier.AlbumSizes) {
        if (!size)
            throw NilObjectException(QStringLiteral("An album size of the supplier is missing."));
        for (const QString& word : sizeKeyWords())
            DeleteValue(supplier.Name + size->Name + word);
    }
    DeleteValue(supplier.Name + kSupplierWord);
}
