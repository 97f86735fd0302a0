#include "metadata/ColorProfileObject.h"

#include "metadata/ImageMetaData.h"
#include "metadata/NumberPattern.h"

#include <QHash>

namespace {
constexpr qint64 kHeaderSize = 128;

// Big-endian numbers inside a buffer; the caller has checked the room.
quint32 be32(const QByteArray& bytes, qint64 at)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint16 be16(const QByteArray& bytes, qint64 at)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return quint16((p[0] << 8) | p[1]);
}

QString latin1(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

using NameTable = QHash<QByteArray, QString>; // upper-case signature -> name

NameTable table(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    NameTable names;
    for (const auto& [signature, name] : rows)
        names.insert(QByteArray(signature).toUpper(), QString::fromUtf8(name));
    return names;
}

const NameTable& deviceClasses()
{
#define ICC_DEVICE_CLASS(signature, name) {signature, name},
    static const NameTable names = table({
#include "metadata/tables/IccTables.inc"
    });
    return names;
}

const NameTable& platforms()
{
#define ICC_PLATFORM(signature, name) {signature, name},
    static const NameTable names = table({
#include "metadata/tables/IccTables.inc"
    });
    return names;
}

const NameTable& technologies()
{
#define ICC_TECHNOLOGY(signature, name) {signature, name},
    static const NameTable names = table({
#include "metadata/tables/IccTables.inc"
    });
    return names;
}

// A date from the header's six numbers; parts out of range roll over as a
// calendar counts them (a month of 13 is January of the next year).
QDateTime headerDate(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date = QDate(year == 0 ? -1 : year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return QDateTime(date, QTime(0, 0), Qt::LocalTime).addSecs(qint64(hour) * 3600 + qint64(minute) * 60 + second);
}

bool startsWith(const QByteArray& bytes, const char* type)
{
    return bytes.left(4).compare(QByteArray(type), Qt::CaseInsensitive) == 0;
}

// The signed 32-bit big-endian number at `at`, or -1 past the end.
qint64 signed32(const QByteArray& bytes, qint64 at)
{
    return at + 4 <= bytes.size() ? qint64(qint32(be32(bytes, at))) : -1;
}
} // namespace

QString ColorProfileObject::deviceClassName(const QByteArray& signature)
{
    return deviceClasses().value(signature.toUpper());
}

QString ColorProfileObject::platformName(const QByteArray& signature)
{
    return platforms().value(signature.toUpper());
}

QString ColorProfileObject::technologyName(const QByteArray& signature)
{
    return technologies().value(signature.toUpper());
}

void ColorProfileObject::CreateTagNameCache()
{
    TagNameCache.emplace();
#define ICC_TAG_NAME(signature, name) TagNameCache->insert(normalisedKey(QStringLiteral(signature)), QStringLiteral(name));
#include "metadata/tables/IccTables.inc"
}

void ColorProfileObject::ProcessColorProfile()
{
    if (RawData.size() <= kHeaderSize)
        return;
    // One zero byte past the profile: an entry or its data may end on it.
    const QByteArray buffer = RawData + QByteArray(1, '\0');
    const qint64 size = buffer.size();

    PreferredCMMType = latin1(buffer.mid(4, 4));
    ProfileVersion = double(uchar(buffer.at(8))) + double(uchar(buffer.at(9)) >> 4) / 10.0;
    const QString device = deviceClassName(buffer.mid(12, 4));
    if (!device.isEmpty())
        ProfileDevice = device;
    ColorSpace = latin1(buffer.mid(16, 4));
    PCS = latin1(buffer.mid(20, 4));
    CreatedDate = headerDate(be16(buffer, 24), be16(buffer, 26), be16(buffer, 28), be16(buffer, 30),
                             be16(buffer, 32), be16(buffer, 34));
    AddData(QStringLiteral("dmnd"), 2, MetaValue::bytes(buffer.mid(48, 4)));
    AddData(QStringLiteral("dmdd"), 2, MetaValue::bytes(buffer.mid(52, 4)));
    const QString platform = platformName(buffer.mid(40, 4));
    if (!platform.isEmpty())
        PrimaryPlatform = platform;

    const bool log = ImageMetaData::EnableLogging();
    if (log) {
        ImageMetaData::AppendToStringResult(QStringLiteral("ICC Color Profile"));
        ImageMetaData::AppendToStringResult(QStringLiteral("    Color Space: ") + ColorSpace);
        ImageMetaData::AppendToStringResult(QStringLiteral("    Created Date: ")
                                            + CreatedDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        ImageMetaData::AppendToStringResult(QStringLiteral("    Max Parts: ") + QString::number(MaxParts));
        ImageMetaData::AppendToStringResult(QStringLiteral("    Part Count: ") + QString::number(PartCount));
        ImageMetaData::AppendToStringResult(QStringLiteral("    PCS: ") + PCS);
        ImageMetaData::AppendToStringResult(QStringLiteral("    Preferred CMM Type: ") + PreferredCMMType);
        ImageMetaData::AppendToStringResult(QStringLiteral("    Primary Platform: ") + PrimaryPlatform);
        ImageMetaData::AppendToStringResult(QStringLiteral("    Profile Device: ") + ProfileDevice);
        ImageMetaData::AppendToStringResult(QStringLiteral("    Profile Version: ")
                                            + NumberPattern::format(ProfileVersion, QStringLiteral("0.0")));
    }

    // The tag count needs its four bytes inside the buffer.
    if (kHeaderSize + 4 > size)
        return;
    const qint64 count = be32(buffer, kHeaderSize);
    qint64 p = kHeaderSize + 4;
    for (qint64 i = 0; i < count; ++i, p += 12) {
        if (p + 12 > size)
            break;
        const QString signature = latin1(buffer.mid(p, 4));
        const qint64 offset = be32(buffer, p + 4);
        const qint64 length = be32(buffer, p + 8);
        if (log)
            ImageMetaData::AppendToStringResult(QStringLiteral("    ") + TagName(signature) + QStringLiteral("; len: ")
                                                + QString::number(length));
        if (offset > size || offset + length > size)
            break;
        const MetaValue data = MetaValue::bytes(buffer.mid(offset, length));
        AddData(signature, 2, data);
        if (log)
            ImageMetaData::AppendToStringResult(QStringLiteral("    ") + TagName(signature) + QStringLiteral(" = ")
                                                + StringValue(signature, data));
    }
}

QString ColorProfileObject::handleStringValue(const QString& tag, const MetaValue& value)
{
    const QByteArray bytes = value.toBytes();
    if (tag == QLatin1String("0000")) {
        QStringList parts;
        for (const char byte : bytes.left(4))
            parts.append(QString::number(uchar(byte)));
        return parts.join(QLatin1Char('.'));
    }
    if (tag.compare(QLatin1String("tech"), Qt::CaseInsensitive) == 0)
        return bytes.size() >= 12 ? technologyName(bytes.mid(8, 4)) : QString();
    if (TagType(tag) == 7)
        return AsHex(bytes);
    if (value.isRational())
        return value.rational()->StringValue();
    if (startsWith(bytes, "text"))
        return bytes.size() <= 9 ? QString() : latin1(bytes.mid(8, bytes.size() - 9));
    if (startsWith(bytes, "desc")) {
        // The ASCII count includes the terminating zero byte.
        const qint64 count = signed32(bytes, 8);
        if (count < 1 || 12 + count - 1 > bytes.size())
            return {};
        return latin1(bytes.mid(12, count - 1));
    }
    if (startsWith(bytes, "mluc")) {
        // The first record's string, as the profile stores it (UTF-16BE).
        const qint64 length = signed32(bytes, 20);
        const qint64 offset = signed32(bytes, 24);
        if (length < 0 || offset < 0 || offset + length > bytes.size())
            return {};
        return latin1(bytes.mid(offset, length));
    }
    return latin1(bytes.left(30));
}
