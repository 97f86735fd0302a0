#include "metadata/PhotoshopDataObject.h"

#include <QtEndian>
#include <algorithm>

namespace {
bool isFalseFlag(const QByteArray& value) { return value.size() == 1 && value.at(0) == '\0'; }

// Each resource block: signature, id, empty name and its pad byte, length,
// data, one pad byte when the length is odd.
qint64 blockSize(qint64 dataLength) { return 12 + dataLength + (dataLength % 2); }
} // namespace

void PhotoshopDataObject::CreateTagNameCache()
{
    TagNameCache.emplace();
#define PHOTOSHOP_RESOURCE(id, name)                                                                 \
    TagNameCache->insert(QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')).toUpper(), QStringLiteral(name));
#include "metadata/tables/PhotoshopResourceNames.inc"
}

QString PhotoshopDataObject::handleStringValue(const QString& tag, const MetaValue& value)
{
    const QByteArray bytes = value.toBytes();
    const QString key = normalisedKey(tag);
    if (key == QLatin1String("040A") || key == QLatin1String("0410") || key == QLatin1String("0411"))
        return isFalseFlag(bytes) ? QStringLiteral("False") : QStringLiteral("True");
    if (key == QLatin1String("040B"))
        return value.toString();
    if (key == QLatin1String("0406")) {
        const qint64 quality = convertQualityToInteger(bytes);
        QString text = QString::number(quality);
        if (quality > 9)
            text += QStringLiteral(" (Maximum)");
        else if (quality > 7)
            text += QStringLiteral(" (High)");
        else if (quality > 4)
            text += QStringLiteral(" (Medium)");
        else if (quality > 0)
            text += QStringLiteral(" (Low)");
        return text;
    }
    if (key == QLatin1String("03EA"))
        return QStringLiteral("plist data");
    return AsHex(bytes.left(30));
}

qint64 PhotoshopDataObject::convertQualityToInteger(const QByteArray& value)
{
    if (value.size() < 2)
        return 0;
    // A signed 16-bit big-endian number from -3 (quality 1) to 8 (quality 12).
    const qint16 code = qFromBigEndian<qint16>(value.constData());
    return code >= -3 && code <= 8 ? code + 4 : 0;
}

QByteArray PhotoshopDataObject::GetDataAsRawData()
{
    const int n = Count();
    qint64 total = 0;
    for (int i = 0; i < n; ++i) {
        const QString key = Key(i);
        total += blockSize(ValueCount(key) ? Value(key, 1).toBytes().size() : 0);
    }
    if (total == 0)
        return {};
    QByteArray out(total, '\0');
    char* at = out.data();
    for (int i = 0; i < n; ++i) {
        const QString key = Key(i);
        const QByteArray data = ValueCount(key) ? Value(key, 1).toBytes() : QByteArray();
        const quint16 id = quint16(key.toUInt(nullptr, 16));
        memcpy(at, "8BIM", 4);
        at[4] = char(id >> 8);
        at[5] = char(id & 0xFF);
        qToBigEndian(quint32(data.size()), at + 8);
        memcpy(at + 12, data.constData(), size_t(data.size()));
        at += blockSize(data.size());
    }
    return out;
}

bool PhotoshopDataObject::flag(const QString& key) const
{
    const MetaValue value = Lookup(key, MetaValue::bytes(QByteArray(1, '\0')), 1);
    return !isFalseFlag(value.toBytes());
}

void PhotoshopDataObject::setFlag(const QString& key, bool on)
{
    setValue(key, 1, MetaValue::bytes(QByteArray(1, on ? '\1' : '\0')));
}

qint64 PhotoshopDataObject::JPEGQuality() const
{
    const QString key = QStringLiteral("0406");
    return hasKey(key) ? convertQualityToInteger(Value(key, 1).toBytes()) : 0;
}

void PhotoshopDataObject::setJPEGQuality(qint64 quality)
{
    const QString key = QStringLiteral("0406");
    const qint16 code = qint16(std::clamp<qint64>(quality, 1, 12) - 4);
    QByteArray value(2, '\0');
    qToBigEndian(code, value.data());
    const QByteArray old = hasKey(key) ? Value(key, 1).toBytes() : QByteArray("\0\0\1", 3);
    value += old.right(3);
    setValue(key, 1, MetaValue::bytes(value));
}

QString PhotoshopDataObject::URL() const
{
    return Get(QStringLiteral("040B"), 1).toString();
}

void PhotoshopDataObject::setURL(const MetaValue& url)
{
    Set(QStringLiteral("040B"), url, 1);
}
