#include "suppliers/SupplierPreferences.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "app/ProgramFolder.h"
#include "prefs/PreferenceFileFormat.h"
#include "suppliers/SupplierAlbum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
// The version of the catalogue built into the program.
constexpr int kShippedMajorVersion = 2;
constexpr int kShippedMinorVersion = 53;
const QByteArray kEndLine = "<PreferenceItem>This is the End";
const QString kSupplierWord = QStringLiteral("suppliername");
const QString kSizeWord = QStringLiteral("albumname");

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
} // namespace

SupplierPreferences::SupplierPreferences(const QString& file)
    : m_file(file)
{
    if (m_file.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (base.isEmpty()) {
            const QString text = QStringLiteral("The user preferences directory is not found on this computer!");
            MessageSink::show(text);
            throw IOException(text);
        }
        const QString folder = ProgramFolder::ensure();
        if (folder.isEmpty())
            throw IOException(QStringLiteral("The folder could not be created: ") + base + QStringLiteral("/Folvane"));
        m_file = folder + QStringLiteral("/suppliers.txt");
    }
    if (!QFileInfo::exists(m_file)) {
        QFile created(m_file);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly, ProgramFolder::kPrivateFile))
            throw IOException(QStringLiteral("The supplier catalogue could not be created: ") + created.errorString());
        m_prefrencesisblank = true;
    }
    read();
}

void SupplierPreferences::read()
{
    QFile in(m_file);
    if (!in.open(QIODevice::ReadOnly))
        throw IOException(QStringLiteral("The supplier catalogue could not be read: ") + in.errorString());
    for (const auto& record : PreferenceFileFormat::parse(QString::fromUtf8(in.readAll())))
        setValue(record.key, record.value);
    m_majorVersion = getValue(QStringLiteral("majorversion")).toString().toInt();
    m_minorVersion = getValue(QStringLiteral("minorversion")).toString().toInt();
}

QVariant SupplierPreferences::getValue(const QString& key) const
{
    return m_values.value(key.toLower()).trimmed();
}

void SupplierPreferences::setValue(const QString& key, const QVariant& value)
{
    const QString lower = key.toLower();
    if (!m_values.contains(lower))
        m_keys << key;
    m_values.insert(lower, value.toString().trimmed());
}

void SupplierPreferences::save()
{
    QList<PreferenceFileFormat::Record> records;
    for (const QString& key : m_keys)
        records << PreferenceFileFormat::Record{key, m_values.value(key.toLower())};
    QSaveFile out(m_file);
    if (!out.open(QIODevice::WriteOnly))
        throw IOException(QStringLiteral("The supplier catalogue could not be written: ") + out.errorString());
    out.setPermissions(ProgramFolder::kPrivateFile); // the new file keeps this mode
    out.write(PreferenceFileFormat::serialize(records));
    out.write(kEndLine);
    if (!out.commit())
        throw IOException(QStringLiteral("The supplier catalogue could not be written: ") + out.errorString());
}

void SupplierPreferences::PopulateShippedSuppliers()
{
    m_majorVersion = kShippedMajorVersion;
    m_minorVersion = kShippedMinorVersion;
    setValue(QStringLiteral("MajorVersion"), m_majorVersion);
    setValue(QStringLiteral("MinorVersion"), m_minorVersion);
    // The built-in suppliers and their album sizes are added here by the
    // catalogue data once it ships with the program.
    save();
}

QStringList SupplierPreferences::getSavedSupplierAlbums(const QString& supplierName) const
{
    QStringList sizes;
    const int n = supplierName.size();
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
        size->minSpreadCount = leadingWhole(text(QStringLiteral("minSpreadCount")));
        size->maxSpreadCount = leadingWhole(text(QStringLiteral("maxSpreadCount")));
        for (const QString& requirement : SupplierAlbum::requirementNames())
            size->setRequirement(requirement, text(requirement));
        supplier->AlbumSizes << size;
    }
    return supplier;
}
