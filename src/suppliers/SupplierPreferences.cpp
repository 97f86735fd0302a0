#include "suppliers/SupplierPreferences.h"

#include "app/Answers.h"
#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "app/FileProbes.h"
#include "app/FileErrors.h"
#include "app/ProgramFolder.h"
#include "suppliers/CatalogueNumbers.h"
#include "suppliers/ShippedCatalogue.h"
#include "suppliers/SupplierAlbum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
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

// The pairs of neighbouring characters of a text, hashed into 256 bits. A
// text can hold another only when its pairs cover the other's: saving tests
// every supplier's name against every record, and this rules out nearly all
// of them before the real search.
struct CharacterPairs {
    quint64 bits[4] = {0, 0, 0, 0};

    // Pairs of a searched text, letter case ignored. Characters outside the
    // basic plane fold as a whole: such a text is taken to hold every pair.
    void add(QStringView text)
    {
        if (hasSurrogate(text)) {
            std::fill(std::begin(bits), std::end(bits), ~quint64(0));
            return;
        }
        addPairs(text);
    }
    // Pairs of a sought text; one with characters outside the basic plane
    // asks for none, so the real search decides.
    void addSought(QStringView text)
    {
        if (!hasSurrogate(text))
            addPairs(text);
    }
    static bool hasSurrogate(QStringView text)
    {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
    }
    void addPairs(QStringView text)
    {
        const auto fold = [](QChar c) -> quint32 {
            const char16_t u = c.unicode();
            if (u < 128)
                return (u >= u'A' && u <= u'Z') ? u + 32 : u;
            return c.toCaseFolded().unicode();
        };
        for (qsizetype i = 1; i < text.size(); ++i) {
            const quint32 pair = (fold(text.at(i - 1)) << 16) | fold(text.at(i));
            const quint32 slot = (pair * 2654435761u) >> 24; // 0 … 255
            bits[slot >> 6] |= quint64(1) << (slot & 63);
        }
    }
    bool covers(const CharacterPairs& other) const
    {
        for (int i = 0; i < 4; ++i)
            if ((other.bits[i] & ~bits[i]) != 0)
                return false;
        return true;
    }
};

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
    QFile in;
    // Only a regular file: a pipe in its place would hold the program for
    // ever. The start-up check tells the user about a catalogue it cannot
    // read.
    if (!Globals::openRegularFile(in, m_file, &m_unreadable)) {
        // Read nothing: the store starts empty, works in memory and never
        // writes over the file it could not read.
        if (m_unreadable.isEmpty())
            m_unreadable = QStringLiteral("it cannot be opened");
        DebugLog::ZSSaveDebugLog(QStringLiteral("The supplier catalogue could not be read: ") + m_unreadable);
        return;
    }
    const QString text = QString::fromUtf8(in.readAll());
    m_dict.clear();
    m_keys.clear();
    m_keysLower.clear();
    m_keysListed.clear();
    for (const QString& piece : text.split(kItemMarker)) {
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

QVariant SupplierPreferences::getValue(const QString& key) const
{
    const auto it = m_dict.constFind(key.toLower());
    return it == m_dict.constEnd() ? QString() : decode(it->value);
}

void SupplierPreferences::setValue(const QString& key, const QVariant& value)
{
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
    // The records in key order, each once, as the lines of the file; every
    // supplier's name is looked for in every other record's key and value,
    // letter case ignored.
    struct Record {
        QString key;   // as stored (shares the store's text)
        QString value; // without surrounding white space
        QByteArray line; // the file's line, UTF-8, with its line end
        CharacterPairs pairs;
        QString text() const { return kItemMarker + key + kValueMarker + value; }
    };
    QList<Record> versions, supplierNames, others;
    others.reserve(m_keys.size());
    QSet<const Entry*> seen;
    seen.reserve(m_keys.size());
    const QString endKey = kEndWords.toLower();
    const QByteArray itemMarker = kItemMarker.toUtf8();
    const QByteArray valueMarker = kValueMarker.toUtf8();
    for (const QString& lower : m_keysLower) {
        const auto it = m_dict.constFind(lower);
        if (it == m_dict.constEnd() || lower == endKey)
            continue;
        if (seen.contains(&*it))
            continue;
        seen.insert(&*it);
        Record record{it->key, it->value.trimmed(), {}, {}};
        const QByteArray key = record.key.toUtf8();
        const QByteArray value = record.value.toUtf8();
        record.line.reserve(itemMarker.size() + key.size() + valueMarker.size() + value.size() + 1);
        record.line.append(itemMarker).append(key).append(valueMarker).append(value).append('\n');
        record.pairs.add(record.key);
        record.pairs.add(record.value);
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
    // for within the 200 characters after the marker). Every record that
    // names it in its key or its value follows its name line, so a supplier
    // whose name lies inside another's also takes that one's records.
    struct Group {
        QString prefix;
        CharacterPairs wanted;
        QList<qsizetype> members; // indexes into others, in order
    };
    QList<Group> groups;
    groups.reserve(supplierNames.size());
    for (const Record& name : supplierNames) {
        const QString line = name.text();
        const QString head = line.mid(kItemMarker.size(), 200);
        qsizetype end = head.indexOf(kSupplierWord, 0, Qt::CaseInsensitive);
        if (end < 0)
            end = line.indexOf(kValueMarker) - kItemMarker.size() - kSupplierWord.size();
        Group group;
        group.prefix = head.left(std::max<qsizetype>(end, 0));
        group.wanted.addSought(group.prefix);
        groups << group;
    }
    // Record by record, so each record's pairs are read once. A record that
    // no supplier's prefix takes (a size stored under the name the supplier
    // record holds rather than under its key, a size whose supplier record
    // is gone) is still the user's: it is written after the last group.
    QList<qsizetype> untaken;
    for (qsizetype r = 0; r < others.size(); ++r) {
        const Record& record = others.at(r);
        bool taken = false;
        for (Group& group : groups)
            if (record.pairs.covers(group.wanted)
                && (record.key.contains(group.prefix, Qt::CaseInsensitive)
                    || record.value.contains(group.prefix, Qt::CaseInsensitive))) {
                group.members << r;
                taken = true;
            }
        if (!taken)
            untaken << r;
    }

    QByteArray bytes;
    bytes.reserve((versions.size() + supplierNames.size() + 2 * others.size()) * 80);
    for (const Record& record : versions)
        bytes += record.line;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        bytes += supplierNames.at(g).line;
        for (qsizetype r : groups.at(g).members)
            bytes += others.at(r).line;
    }
    for (qsizetype r : untaken)
        bytes += others.at(r).line;
    bytes += itemMarker + kEndWords.toUtf8() + '\n';
    return bytes;
}

void SupplierPreferences::save()
{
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
        if (writeFile(bytes, &problem)) {
            replaceApplicationStore();
            return;
        }
    }
    // The old file stays whole; this store keeps its records and stays the
    // application's, so nothing the user changed is lost before the next try.
    DebugLog::ZSSaveDebugLog(QStringLiteral("Saving the supplier catalogue failed: ") + problem);
    MessageSink::show(QStringLiteral("The supplier catalogue could not be saved to ") + m_file + QStringLiteral(": ")
                      + problem);
}

bool SupplierPreferences::writeFile(const QByteArray& bytes, QString* problem) const
{
    QSaveFile out(m_file);
    out.setDirectWriteFallback(false);
    // The system's reason is taken from errno right after the call that
    // failed: the file layer may say no more than "Unknown error".
    errno = 0;
    if (!out.open(QIODevice::WriteOnly)) {
        *problem = FileErrors::reasonOf(errno, out.errorString());
        return false;
    }
    out.setPermissions(ProgramFolder::kPrivateFile);
    // What is still in the write buffer is flushed before the commit, whose
    // own flush failing would not stop the cut file replacing the old one.
    errno = 0;
    if (out.write(bytes) != bytes.size() || !out.flush() || !out.commit()) {
        *problem = FileErrors::reasonOf(errno, out.errorString());
        out.cancelWriting();
        return false;
    }
    // The rename keeps the temporary file's mode; make sure it is private.
    QFile::setPermissions(m_file, ProgramFolder::kPrivateFile);
    return true;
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

QStringList SupplierPreferences::getSavedSupplierAlbums(const QString& supplierName) const
{
    // A size key is the supplier's name, the size's name (the record's
    // value) and "albumname" run together. Testing the whole key against
    // that value keeps apart suppliers whose names begin alike ("Acme" and
    // "Acme Books"), and a key the file lists twice counts once.
    QStringList sizes;
    QSet<QString> taken;
    const qsizetype n = supplierName.size();
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const QString& key = m_keys.at(i);
        if (!key.endsWith(kSizeWord, Qt::CaseInsensitive) || key.size() - kSizeWord.size() < n)
            continue;
        if (QStringView(key).left(n).compare(supplierName, Qt::CaseInsensitive) != 0)
            continue;
        const QString& lower = m_keysLower.at(i);
        const auto record = m_dict.constFind(lower);
        if (record == m_dict.constEnd() || taken.contains(lower))
            continue;
        const QString listed = key.mid(n, key.size() - kSizeWord.size() - n);
        if (listed.compare(record->value.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        taken.insert(lower);
        sizes << listed;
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
