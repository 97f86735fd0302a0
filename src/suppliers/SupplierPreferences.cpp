#include "suppliers/SupplierPreferences.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "prefs/PreferenceFileFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// The version of the catalogue built into the program.
constexpr int kShippedMajorVersion = 2;
constexpr int kShippedMinorVersion = 53;
const QByteArray kEndLine = "<PreferenceItem>This is the End";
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
        const QString folder = base + QStringLiteral("/Folvane");
        QDir().mkpath(folder);
        if (!QFileInfo(folder).isDir())
            throw IOException(QStringLiteral("The folder could not be created: ") + folder);
        m_file = folder + QStringLiteral("/suppliers.txt");
    }
    if (!QFileInfo::exists(m_file)) {
        QFile created(m_file);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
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
