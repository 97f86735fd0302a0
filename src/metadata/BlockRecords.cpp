#include "metadata/BlockRecords.h"

QString JFIFDataObject::unitsText() const
{
    switch (units) {
    case 0: return QStringLiteral("no units");
    case 1: return QStringLiteral("dpi (Dots Per Inch)");
    case 2: return QStringLiteral("dpc (Dots per Centimeter)");
    default: return {};
    }
}

void DCTProfileObject::fromRawData(const QByteArray& data)
{
    if (data.isEmpty())
        return;
    m_raw = data;
    const auto byteAt = [&data](qsizetype at) { return at < data.size() ? int(uchar(data.at(at))) : 0; };
    const auto wordAt = [&byteAt](qsizetype at) { return (byteAt(at) << 8) | byteAt(at + 1); };
    Kind = QString::fromLatin1(data.left(5));
    Version = wordAt(5);
    EncoderUsed = wordAt(7);
    Flags = wordAt(9);
    ColorTransformationCode = byteAt(11);
}
