#include "HostileProjects.h"

#include "model/ProjectLimits.h"

#include <algorithm>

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

// Each character in `width` bytes without a byte-order mark: big-endian
// ("\0<", "\0\0\0<"), which the parser detects on its own, or little.
QByteArray wideWithoutMark(const QByteArray& latin, int width, bool bigEndian = true)
{
    QByteArray bytes;
    bytes.reserve(latin.size() * width);
    const QByteArray zeros(width - 1, '\0');
    for (const char c : latin)
        bytes += bigEndian ? zeros + c : c + zeros;
    return bytes;
}

// About `bytes` in UTF-16: the entities of laughs(4) and spreads of them.
QByteArray entitiesInUtf16(qsizetype bytes, int width = 2)
{
    const QByteArray head = kHeader + "<!DOCTYPE root [" + laughs(4) + "]>" + kAlbum;
    const QByteArray spread = "<spread>&l4;</spread>";
    const qsizetype spreads = std::max<qsizetype>(1, (bytes / width - head.size() - kAlbumEnd.size()) / spread.size());
    return wideWithoutMark(head + spread.repeated(spreads) + kAlbumEnd, width);
}

QByteArray attributesOnOneElement(qsizetype bytes)
{
    QByteArray tag = "<spread";
    for (int i = 0; tag.size() < bytes; ++i)
        tag += " a" + QByteArray::number(i) + "=\"1\"";
    return kHeader + kAlbum + tag + "/>" + kAlbumEnd;
}

// An album of one group of `layers` missing photos, its "<" and ">" written
// as UTF-7 writes them, behind a declaration of UTF-8 that names UTF-7 too:
// a parser that honoured the second read the tags no scan of the bytes saw.
QByteArray utf7BehindUtf8(qsizetype layers)
{
    QByteArray body = kAlbum + "<spread order=\"0\"><zeelgroup layoutCode=\"1/0\">"
                      + QByteArray("<layer pictureImagePath=\"/gone/p.jpg\"/>").repeated(layers) + "</zeelgroup></spread>"
                      + kAlbumEnd;
    body.replace("<", "+ADw-").replace(">", "+AD4-");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" encoding=\"UTF-7\"?>" + body;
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
        // Without a byte-order mark the parser reads "\0<" as UTF-16 and
        // "\0\0\0<" as UTF-32 on its own; such a file once skipped every
        // check of the bytes.
        {QStringLiteral("UTF-16BE without a mark, entities, 8 KB"), entitiesInUtf16(8 << 10)},
        {QStringLiteral("UTF-16BE without a mark, entities, 20 KB"), entitiesInUtf16(20 << 10)},
        {QStringLiteral("UTF-16BE without a mark, entities, 128 KB"), entitiesInUtf16(128 << 10)},
        {QStringLiteral("UTF-32BE without a mark, entities, 128 KB"), entitiesInUtf16(128 << 10, 4)},
        {QStringLiteral("UTF-16LE after white space, entities"),
         wideWithoutMark(" \r\n" + kHeader + "<!DOCTYPE root [" + laughs(4) + "]>" + kAlbum
                             + QByteArray("<spread>&l4;</spread>").repeated(3000) + kAlbumEnd,
                         2, false)},
        {QStringLiteral("UTF-16BE without a mark, 2 MB of attributes"),
         wideWithoutMark(attributesOnOneElement(qsizetype(1) << 20), 2)},
        {QStringLiteral("UTF-16BE without a mark, nested 5,000 deep"),
         wideWithoutMark(kHeader + kAlbum + "<spread>" + QByteArray("<a>").repeated(5000)
                             + QByteArray("</a>").repeated(5000) + "</spread>" + kAlbumEnd,
                         2)},
        {QStringLiteral("UTF-16BE without a mark, 2 x 124,500 text boxes"),
         wideWithoutMark(kHeader + kAlbum
                             + ("<spread>" + QByteArray("<textPicture/>").repeated(124500) + "</spread>").repeated(2)
                             + kAlbumEnd,
                         2)},
        {QStringLiteral("plain album, 10,000 spreads, a zero byte at its end"), plainAlbum(10000) + QByteArray(1, '\0')},
        {QStringLiteral("no markup: notes, then 200 MB"), "notes on the album\n" + QByteArray(200 << 20, 'x')},
        // A second encoding in the declaration, once read by the parser
        // and not by the checks.
        {QStringLiteral("UTF-7 behind a declaration of UTF-8, 250 layers"), utf7BehindUtf8(250)},
        {QStringLiteral("UTF-7 behind a declaration of UTF-8, 2,500 layers"), utf7BehindUtf8(2500)},
        // UTF-8 in every byte, declared as US-ASCII (as Python's ElementTree
        // writes it): opens as the plain album it is.
        {QStringLiteral("plain album, 100 spreads, declared us-ascii"),
         "<?xml version='1.0' encoding='us-ascii'?>\n" + plainAlbum(100).sliced(kHeader.size())},
    };
}

QList<HostileProject> largestProjects()
{
    const qsizetype largest = qsizetype(ProjectLimits::current().largestFile);
    const QByteArray album = plainAlbum(100);
    const qsizetype bodyAt = album.size() - kAlbumEnd.size();
    const QByteArray head = album.first(bodyAt);
    // `open` + filler + `close` inside the album, filling the file to the
    // largest size exactly.
    const auto filled = [&](const QByteArray& open, char filler, const QByteArray& close) {
        QByteArray bytes = head + open;
        bytes += QByteArray(largest - bytes.size() - close.size() - kAlbumEnd.size(), filler);
        return bytes + close + kAlbumEnd;
    };
    const QByteArray textBox = "<textPicture fontName=\"DejaVu Sans\" fontSize=\"60\" textHeight=\"200\" "
                               "textWidth=\"1200\" left=\"4000\" top=\"3000\" textString=\"";
    QByteArray manyTexts = head;
    const qsizetype each = (largest - head.size() - kAlbumEnd.size()) / 1000;
    const QByteArray spreadOpen = "<spread order=\"100\">";
    for (int i = 0; i < 1000; ++i) {
        const QByteArray open = (i == 0 ? spreadOpen : QByteArray()) + textBox;
        const QByteArray close = i == 999 ? QByteArray("\"/></spread>") : QByteArray("\"/>");
        const qsizetype text = i == 999 ? largest - kAlbumEnd.size() - manyTexts.size() - open.size() - close.size()
                                        : each - open.size() - close.size();
        manyTexts += open + QByteArray(text, 'a') + close;
    }
    manyTexts += kAlbumEnd;
    return {
        {QStringLiteral("largest file: one text box's text"),
         filled("<spread order=\"100\">" + textBox, 'a', "\"/></spread>")},
        {QStringLiteral("largest file: 1,000 text boxes' texts"), manyTexts},
        {QStringLiteral("largest file: white space between the spreads"), filled(QByteArray(), ' ', QByteArray())},
        {QStringLiteral("largest file: a comment"), filled("<!--", 'c', "-->")},
        {QStringLiteral("largest file: text inside an element"), filled("<spread order=\"100\">", 't', "</spread>")},
    };
}
