#include "suppliers/SupplierPreferences.h"

#include "app/Answers.h"
#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "app/ProgramFolder.h"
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
#include <cmath>

namespace {
// The version of the catalogue built into the program.
constexpr int kShippedMajorVersion = 2;
constexpr int kShippedMinorVersion = 53;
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

// The number a catalogue value begins with (the file may be edited by
// hand); 0 when it begins with none.
double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

qint64 leadingWhole(const QString& text)
{
    const double value = leadingNumber(text);
    if (!(value > -9.2e18 && value < 9.2e18))
        return 0;
    return static_cast<qint64>(value); // cut toward zero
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
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (base.isEmpty() || (!QFileInfo(base).isDir() && !QDir().mkpath(base))) {
            const QString text = QStringLiteral("The user preferences directory is not found on this computer!");
            MessageSink::show(text);
            throw IOException(text);
        }
        if (!QFileInfo(base).isWritable()) {
            const QString text = QStringLiteral("We are unable to write to the directory: ") + base
                + QStringLiteral("  Please ensure you have permissions to write here.");
            MessageSink::show(text);
            throw IOException(text);
        }
        // The program's own folder, private to the user.
        const QString folder = ProgramFolder::ensure();
        if (folder.isEmpty())
            throw IOException(QStringLiteral("The folder could not be created: ") + base + QStringLiteral("/Folvane"));
        m_file = folder + QStringLiteral("/suppliers.txt");
    }
    if (!QFileInfo::exists(m_file)) {
        QFile created(m_file);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly, ProgramFolder::kPrivateFile))
            throw IOException(QStringLiteral("The supplier catalogue could not be created: ") + created.errorString());
        created.setPermissions(ProgramFolder::kPrivateFile);
        m_prefrencesisblank = true;
    }
    read();
}

void SupplierPreferences::read()
{
    QFile in(m_file);
    if (!in.open(QIODevice::ReadOnly))
        throw IOException(QStringLiteral("The supplier catalogue could not be read: ") + in.errorString());
    const QString text = QString::fromUtf8(in.readAll());
    m_dict.clear();
    m_keys.clear();
    for (const QString& piece : text.split(kItemMarker)) {
        const QStringList parts = piece.split(kValueMarker);
        if (parts.size() < 2)
            continue; // the end line, or text before the first record
        const QString key = parts[0].trimmed();
        // Every record read takes a place in the key order, so a key the file
        // repeats stands there twice; the later value wins.
        m_keys << key;
        auto it = m_dict.find(key.toLower());
        if (it == m_dict.end())
            m_dict.insert(key.toLower(), Entry{key, parts[1].trimmed()});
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
        if (!m_keys.contains(key, Qt::CaseInsensitive))
            m_keys << key;
        m_dict.insert(lower, Entry{key, encode(value.toString())});
    } else {
        it->value = encode(value.toString());
    }
}

void SupplierPreferences::DeleteValue(const QString& key)
{
    m_dict.remove(key.toLower());
    const qsizetype at = m_keys.indexOf(QRegularExpression(
        QStringLiteral("\\A") + QRegularExpression::escape(key) + QStringLiteral("\\z"),
        QRegularExpression::CaseInsensitiveOption));
    if (at >= 0)
        m_keys.removeAt(at);
}

QString SupplierPreferences::getAllValues() const
{
    QString text;
    QSet<QString> written;
    for (const QString& key : m_keys) {
        const QString lower = key.toLower();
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
    // The records in key order, each once, as the lines of the file.
    QStringList versions, supplierNames, others;
    QSet<QString> seen;
    for (const QString& key : m_keys) {
        const QString lower = key.toLower();
        const auto it = m_dict.constFind(lower);
        if (it == m_dict.constEnd() || seen.contains(lower) || lower == kEndWords.toLower())
            continue;
        seen.insert(lower);
        const QString line = kItemMarker + it->key + kValueMarker + it->value.trimmed();
        if (lower.contains(QLatin1String("version")))
            versions << line;
        else if (lower.contains(kSupplierWord))
            supplierNames << line;
        else
            others << line;
    }
    std::stable_sort(supplierNames.begin(), supplierNames.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });

    QString text;
    for (const QString& line : versions)
        text += line + QLatin1Char('\n');
    for (const QString& nameLine : supplierNames) {
        text += nameLine + QLatin1Char('\n');
        // The supplier's key prefix: what stands before "suppliername" (looked
        // for within the 200 characters after the marker). Every record that
        // names it follows, so a supplier whose name lies inside another's
        // also takes that one's records.
        const QString head = nameLine.mid(kItemMarker.size(), 200);
        qsizetype end = head.indexOf(kSupplierWord, 0, Qt::CaseInsensitive);
        if (end < 0)
            end = nameLine.indexOf(kValueMarker) - kItemMarker.size() - kSupplierWord.size();
        const QString prefix = head.left(std::max<qsizetype>(end, 0));
        for (const QString& line : others)
            if (line.contains(prefix, Qt::CaseInsensitive))
                text += line + QLatin1Char('\n');
    }
    text += kItemMarker + kEndWords + QLatin1Char('\n');
    return text.toUtf8();
}

void SupplierPreferences::save()
{
    m_dict.remove(kEndWords.toLower());
    QSaveFile out(m_file);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("Saving the supplier catalogue failed: ") + out.errorString());
        throw IOException(QStringLiteral("The supplier catalogue could not be written: ") + out.errorString());
    }
    out.setPermissions(ProgramFolder::kPrivateFile);
    const QByteArray bytes = fileBytes();
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("Saving the supplier catalogue failed: ") + out.errorString());
        throw IOException(QStringLiteral("The supplier catalogue could not be written: ") + out.errorString());
    }
    // The rename keeps the temporary file's mode; make sure it is private.
    QFile::setPermissions(m_file, ProgramFolder::kPrivateFile);
    replaceApplicationStore();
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
    MajorVersion = kShippedMajorVersion;
    MinorVersion = kShippedMinorVersion;
    setValue(QStringLiteral("MajorVersion"), MajorVersion);
    setValue(QStringLiteral("MinorVersion"), MinorVersion);
    // The built-in suppliers and their album sizes are added here by the
    // catalogue data once it ships with the program.
    save();
}

QStringList SupplierPreferences::getSavedSupplierNames() const
{
    QStringList names;
    for (const QString& key : m_keys)
        if (key.endsWith(kSupplierWord, Qt::CaseInsensitive))
            names << key.left(key.size() - kSupplierWord.size());
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QStringList SupplierPreferences::getSavedSupplierAlbums(const QString& supplierName) const
{
    QStringList sizes;
    const qsizetype n = supplierName.size();
    for (const QString& key : m_keys) {
        if (!key.endsWith(kSizeWord, Qt::CaseInsensitive) || key.size() - kSizeWord.size() < n)
            continue;
        if (QStringView(key).left(n).compare(supplierName, Qt::CaseInsensitive) != 0)
            continue;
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
