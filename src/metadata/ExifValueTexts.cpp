#include "metadata/ExifValueTexts.h"

#include "metadata/NumberPattern.h"
#include "metadata/TagValueTexts.h"
#include "metadata/TiffDataCoreClass.h"

#include <QHash>
#include <QStringDecoder>

namespace ExifValueTexts {
namespace {

struct CodeRow {
    const char* tag;
    qint64 code;
    const char* text;
};

const CodeRow kCodes[] = {
#include "metadata/ExifCodeTexts.inc"
};

struct CommentCode {
    const char* hex;
    const char* code;
};

const CommentCode kCommentCodes[] = {
#include "metadata/ExifCommentCodes.inc"
};

const QHash<QString, QHash<qint64, QString>>& codeTable()
{
    static const QHash<QString, QHash<qint64, QString>> table = [] {
        QHash<QString, QHash<qint64, QString>> built;
        for (const CodeRow& row : kCodes)
            built[QString::fromLatin1(row.tag)].insert(row.code, QString::fromUtf8(row.text));
        return built;
    }();
    return table;
}

QString lookUp(const QString& tag, qint64 code)
{
    return codeTable().value(tag).value(code);
}

// The comment bytes decoded by the character code the comment declares.
QString decodeComment(const QByteArray& code, const QByteArray& comment)
{
    if (code == "ASCII")
        return QString::fromLatin1(comment);
    if (code == "UNICODE")
        return QString::fromUtf8(comment);
    if (code == "JIS") {
        QStringDecoder decoder("Shift_JIS");
        if (decoder.isValid())
            return decoder.decode(comment);
        return QString::fromLatin1(comment);
    }
    return QString::fromLatin1(comment);
}

} // namespace

QString codeText(const QString& tag, const MetaValue& value)
{
    if (!value.isInteger())
        return {};
    return lookUp(tag, value.toInteger());
}

QString firstByteText(const QString& tag, const MetaValue& value)
{
    const QByteArray bytes = TagValueTexts::textForm(value);
    if (bytes.isEmpty())
        return {};
    return lookUp(tag, uchar(bytes.at(0)));
}

QString exposureTime(const MetaValue& value)
{
    const RationalPtr r = value.rational();
    if (!r)
        return {};
    return NumberPattern::format(r->Value(), QStringLiteral("-#.#####")) + QStringLiteral(" (")
           + TagValueTexts::wholeNumber(r->numerator) + QLatin1Char('/') + TagValueTexts::wholeNumber(r->denominator)
           + QLatin1Char(')');
}

QString flash(const MetaValue& value)
{
    if (!value.isInteger())
        return {};
    const qint64 bits = value.toInteger() & 0xFF;
    QStringList parts;
    if (bits & 0x01)
        parts << QStringLiteral("Flash Fired");
    switch ((bits >> 1) & 0x03) {
    case 2: parts << QStringLiteral("Strobe return light not detected"); break;
    case 3: parts << QStringLiteral("Strobe return light detected"); break;
    default: break;
    }
    switch ((bits >> 3) & 0x03) {
    case 1: parts << QStringLiteral("Compulsory flash firing"); break;
    case 2: parts << QStringLiteral("Compulsory flash suppression"); break;
    case 3: parts << QStringLiteral("Auto Mode"); break;
    default: break;
    }
    if (bits & 0x20)
        parts << QStringLiteral("No flash function");
    if (bits & 0x40)
        parts << QStringLiteral("Red-eye reduction supported");
    return parts.join(QStringLiteral(", "));
}

QString components(const MetaValue& value)
{
    static const char* const kNames[] = {"", "Y", "Cb", "Cr", "R", "G", "B"};
    QString text;
    for (const char byte : TagValueTexts::textForm(value)) {
        const uchar code = uchar(byte);
        if (code >= 1 && code <= 6)
            text += QLatin1String(kNames[code]);
    }
    return text;
}

QString userComment(const MetaValue& value)
{
    if (!value.isText())
        return {};
    const QByteArray bytes = value.toBytes();
    const QString hex = TiffDataCoreClass::AsHex(bytes.left(8));
    for (const CommentCode& known : kCommentCodes) {
        if (hex == QLatin1String(known.hex))
            return decodeComment(known.code, bytes.mid(8));
    }
    return hex;
}

QString colorSpace(const MetaValue& value)
{
    if (!value.isInteger())
        return {};
    const QString known = lookUp(QStringLiteral("A001"), value.toInteger());
    if (!known.isEmpty())
        return known;
    return QStringLiteral("Other (") + QString::number(value.toInteger()) + QLatin1Char(')');
}

} // namespace ExifValueTexts
