#include "metadata/ColorProfileObject.h"

#include "metadata/ImageMetaData.h"

#include <QTimeZone>

namespace {
quint32 be32(const QByteArray& bytes, qint64 at)
{
    if (at < 0 || at + 4 > bytes.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint16 be16(const QByteArray& bytes, qint64 at)
{
    if (at < 0 || at + 2 > bytes.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return quint16((p[0] << 8) | p[1]);
}

QString signature(const QByteArray& bytes, qint64 at)
{
    if (at + 4 > bytes.size())
        return {};
    QByteArray text = bytes.mid(at, 4);
    while (!text.isEmpty() && (text.endsWith(' ') || text.endsWith('\0')))
        text.chop(1);
    return QString::fromLatin1(text);
}
} // namespace

void ColorProfileObject::ProcessColorProfile()
{
    constexpr qint64 kHeaderSize = 128;
    if (RawData.size() < kHeaderSize) {
        if (ImageMetaData::EnableLogging())
            ImageMetaData::AppendToStringResult(QStringLiteral("    ICC profile too short: %1 bytes").arg(RawData.size()));
        return;
    }
    PreferredCMM = signature(RawData, 4);
    const quint32 version = be32(RawData, 8);
    Version = QStringLiteral("%1.%2.%3").arg(version >> 24).arg((version >> 20) & 0xF).arg((version >> 16) & 0xF);
    DeviceClass = signature(RawData, 12);
    ColorSpace = signature(RawData, 16);
    ConnectionSpace = signature(RawData, 20);
    const QDate day(be16(RawData, 24), be16(RawData, 26), be16(RawData, 28));
    const QTime time(be16(RawData, 30), be16(RawData, 32), be16(RawData, 34));
    CreationDate = QDateTime(day, time, Qt::UTC);
    Platform = signature(RawData, 40);

    // Tag table: count, then (signature, offset, size) per tag; a count
    // larger than the bytes hold reads only the entries that exist.
    const qint64 declared = be32(RawData, kHeaderSize);
    const qint64 fitting = (RawData.size() - kHeaderSize - 4) / 12;
    const qint64 count = std::min(declared, std::max<qint64>(fitting, 0));
    for (qint64 i = 0; i < count; ++i) {
        const qint64 entry = kHeaderSize + 4 + i * 12;
        const QString tag = QString::fromLatin1(RawData.mid(entry, 4));
        const qint64 offset = be32(RawData, entry + 4);
        const qint64 size = be32(RawData, entry + 8);
        if (offset >= RawData.size())
            continue;
        AddData(tag, 7, MetaValue::bytes(RawData.mid(offset, std::min(size, RawData.size() - offset))));
    }
    if (ImageMetaData::EnableLogging()) {
        ImageMetaData::AppendToStringResult(QStringLiteral("ICC Profile"));
        ImageMetaData::AppendToStringResult(QStringLiteral("    ColorSpace: ") + ColorSpace);
        ImageMetaData::AppendToStringResult(QStringLiteral("    Class: ") + DeviceClass);
        ImageMetaData::AppendToStringResult(QStringLiteral("    Version: ") + Version);
        ImageMetaData::AppendToStringResult(QStringLiteral("    Tags: ") + QString::number(count));
    }
}
