#include "metadata/IPTCDataObject.h"

void IPTCDataObject::UpdateValue(int dataset, const MetaValue& text)
{
    const QString key = QString::number(dataset);
    const bool empty = text.isNil() || (text.isText() && text.toBytes().isEmpty());
    if (empty && hasKey(key)) {
        if (ValueCount(key))
            Remove(key, 1);
        return;
    }
    if (hasKey(key) && !ValueCount(key)) {
        AddData(key, 2, text);
        return;
    }
    if (!hasKey(key)) {
        AddData(key, 2, empty ? MetaValue::bytes({}) : text);
        return;
    }
    setValue(key, 1, text);
}

void IPTCDataObject::replaceList(int dataset, const MetaValueList& texts)
{
    const QString key = QString::number(dataset);
    while (ValueCount(key))
        Remove(key, 1);
    AddData(key, 2, texts);
}

void IPTCDataObject::ProcessRawData(const QByteArray& block)
{
    // Records: 0x1C, record number, dataset number, 16-bit length (or, with
    // its top bit set, the number of bytes of a longer length), data.
    const auto* bytes = reinterpret_cast<const uchar*>(block.constData());
    const qint64 size = block.size();
    qint64 at = 0;
    while (at + 5 <= size) {
        if (bytes[at] != 0x1C) {
            ++at; // padding between records
            continue;
        }
        const int record = bytes[at + 1];
        const int dataset = bytes[at + 2];
        qint64 length = (qint64(bytes[at + 3]) << 8) | bytes[at + 4];
        at += 5;
        if (length & 0x8000) {
            const qint64 lengthBytes = length & 0x7FFF;
            if (lengthBytes > 8 || at + lengthBytes > size)
                return;
            length = 0;
            for (qint64 i = 0; i < lengthBytes; ++i)
                length = (length << 8) | bytes[at + i];
            at += lengthBytes;
        }
        if (length < 0 || length > size - at)
            length = size - at; // keep what exists
        if (record == 2)
            AddData(QString::number(dataset), 2, MetaValue::bytes(block.mid(at, length)));
        at += length;
    }
}

QByteArray IPTCDataObject::GetDataAsRawData()
{
    QByteArray out;
    for (int i = 0; i < Count(); ++i) {
        const QString key = Key(i);
        const int dataset = key.toInt();
        for (int v = 1; v <= ValueCount(key); ++v) {
            const QByteArray data = Value(key, v).toBytes();
            out.append(char(0x1C));
            out.append(char(2));
            out.append(char(dataset));
            if (data.size() < 0x8000) {
                out.append(char(data.size() >> 8));
                out.append(char(data.size() & 0xFF));
            } else {
                out.append(char(0x80));
                out.append(char(4));
                for (int shift = 24; shift >= 0; shift -= 8)
                    out.append(char((quint32(data.size()) >> shift) & 0xFF));
            }
            out.append(data);
        }
    }
    return out;
}
