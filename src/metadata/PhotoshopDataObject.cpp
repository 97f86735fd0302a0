#include "metadata/PhotoshopDataObject.h"


#include <QtEndian>

void PhotoshopDataObject::CreateTagNameCache()
{
    TagNameCache.emplace();
    const std::pair<const char*, const char*> names[] = {
        {"03E8", "Channels, Rows, Columns, Depth, Mode"}, {"03ED", "Resolution Info"},
        {"03F3", "Print Flags"}, {"0404", "IPTC-NAA"}, {"0406", "JPEG Quality"}, {"0408", "Grid and Guides"},
        {"0409", "Thumbnail (Photoshop 4)"}, {"040A", "Copyright Flag"}, {"040B", "URL"},
        {"040C", "Thumbnail"}, {"040D", "Global Angle"}, {"040F", "ICC Profile"}, {"0410", "Watermark"},
        {"0411", "ICC Untagged Profile"}, {"0414", "Document-specific IDs seed"}, {"041A", "Slices"},
        {"041E", "URL List"}, {"0421", "Version Info"}, {"0425", "Caption Digest"}, {"0426", "Print Scale"},
    };
    for (const auto& [key, name] : names)
        TagNameCache->insert(QString::fromLatin1(key), QString::fromLatin1(name));
}

QByteArray PhotoshopDataObject::GetDataAsRawData()
{
    QByteArray out;
    for (int i = 0; i < Count(); ++i) {
        const QString key = Key(i);
        if (!ValueCount(key))
            continue;
        const QByteArray data = Value(key, 1).toBytes();
        const quint16 id = quint16(key.toUInt(nullptr, 16));
        out.append("8BIM", 4);
        out.append(char(id >> 8));
        out.append(char(id & 0xFF));
        out.append("\0\0", 2);
        char length[4];
        qToBigEndian(quint32(data.size()), length);
        out.append(length, 4);
        out.append(data);
        if (data.size() % 2)
            out.append('\0');
    }
    return out;
}

