#include "HostileProjects.h"

namespace {

const QByteArray kHeader = "<?xml version=\"1.0\"?>";
const QByteArray kAlbum = "<root><album width=\"7200\" height=\"3600\" dpi=\"300\" appVersion=\"3120\">";
const QByteArray kAlbumEnd = "</album></root>";

// Entities each ten of the one before: the last holds 10^levels groups.
QByteArray laughs(int levels)
{
    QByteArray declared = "<!ENTITY l0 \"<zeelgroup><layer/></zeelgroup>\">";
    for (int level = 1; level <= levels; ++level)
        declared += "<!ENTITY l" + QByteArray::number(level) + " \""
                    + QByteArray("&l" + QByteArray::number(level - 1) + ";").repeated(10) + "\">";
    return declared;
}

// A plain album: spreads of four photo groups, a text box and a background.
QByteArray plainAlbum(int spreads)
{
    QByteArray xml = kHeader + kAlbum;
    for (int i = 0; i < spreads; ++i) {
        xml += "<spread name=\"Spread " + QByteArray::number(i + 1) + "\" order=\"" + QByteArray::number(i)
               + "\" bgColor=\"255,255,255\" galvoSpreadNumber=\"0\">";
        for (int g = 0; g < 4; ++g)
            xml += "<zeelgroup border=\"0\" height=\"1500\" isCentered=\"false\" layoutCode=\"1/0\" left=\""
                   + QByteArray::number(100 + g * 1700)
                   + "\" margin=\"0\" marginColor=\"255,255,255\" top=\"100\" width=\"1500\" UniqueId=\"g"
                   + QByteArray::number(i) + "-" + QByteArray::number(g)
                   + "\"><layer pictureCropHeight=\"0\" pictureCropLeft=\"0\" pictureCropTop=\"0\" "
                     "pictureCropWidth=\"0\" zoomValue=\"1\" pictureImagePath=\"/photos/p"
                   + QByteArray::number(i) + "-" + QByteArray::number(g) + ".jpg\"/></zeelgroup>";
        xml += "<textPicture fontName=\"DejaVu Sans\" fontSize=\"60\" textString=\"Spread " + QByteArray::number(i + 1)
               + "\" textHeight=\"200\" textWidth=\"1200\" left=\"4000\" top=\"3000\"/>"
                 "<BGimage><layer opacity=\"100\" pictureImagePath=\"/photos/bg"
               + QByteArray::number(i) + ".jpg\"/></BGimage></spread>";
    }
    return xml + kAlbumEnd;
}

QByteArray utf16WithMark(const QByteArray& latin)
{
    QByteArray bytes = "\xFF\xFE";
    for (const char c : latin)
        bytes += QByteArray(1, c) + QByteArray(1, '\0');
    return bytes;
}

QByteArray attributesOnOneElement(qsizetype bytes)
{
    QByteArray tag = "<spread";
    for (int i = 0; tag.size() < bytes; ++i)
        tag += " a" + QByteArray::number(i) + "=\"1\"";
    return kHeader + kAlbum + tag + "/>" + kAlbumEnd;
}

} // namespace

QList<HostileProject> hostileProjects()
{
    // A processing instruction holding "]>" inside the internal subset hid
    // what followed it from a scan that took "]>" for the subset's end.
    const QByteArray hidden = "<!DOCTYPE root [ <?x ]> ?> ";
    QByteArray defaults;
    for (int i = 0; i < 1000; ++i)
        defaults += " a" + QByteArray::number(i) + " CDATA \"" + QByteArray(20, 'v') + "\"";
    return {
        {QStringLiteral("plain album, 100 spreads"), plainAlbum(100)},
        {QStringLiteral("entities behind an instruction, 7 KB"),
         kHeader + hidden + laughs(4) + " ]>" + kAlbum + QByteArray("<spread>&l4;</spread>").repeated(300) + kAlbumEnd},
        {QStringLiteral("entities behind an instruction, 64 KB"),
         kHeader + hidden + laughs(4) + " ]>" + kAlbum + QByteArray("<spread>&l4;</spread>").repeated(3000) + kAlbumEnd},
        {QStringLiteral("nesting of 200 behind an instruction"),
         kHeader + hidden + "<!ENTITY d \"" + QByteArray("<a>").repeated(200) + QByteArray("</a>").repeated(200)
             + "\"> ]>" + kAlbum + "&d;" + kAlbumEnd},
        {QStringLiteral("default attributes, 38 KB"),
         kHeader + "<!DOCTYPE root [ <!ATTLIST spread" + defaults + "> ]>" + kAlbum
             + QByteArray("<spread/>").repeated(500) + kAlbumEnd},
        {QStringLiteral("UTF-16 with its mark, entities, 1.2 MB"),
         utf16WithMark("<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE root [" + laughs(4) + "]>" + kAlbum
                       + QByteArray("<spread>&l4;</spread>").repeated(30000) + kAlbumEnd)},
        {QStringLiteral("0.5 MB of attributes on one element"), attributesOnOneElement(qsizetype(1) << 19)},
        {QStringLiteral("2 MB of attributes on one element"), attributesOnOneElement(qsizetype(2) << 20)},
        {QStringLiteral("plain album, 5,000 spreads"), plainAlbum(5000)},
        {QStringLiteral("990,000 text boxes of no attributes"),
         kHeader + kAlbum + "<spread>" + QByteArray("<textPicture/>").repeated(990000) + "</spread>" + kAlbumEnd},
        {QStringLiteral("plain album, 10,000 spreads"), plainAlbum(10000)},
    };
}
