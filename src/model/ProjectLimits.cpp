#include "model/ProjectLimits.h"

#include "model/ProjectFileParts.h"
#include "model/XmlBounds.h"

#include <QLocale>

#include <algorithm>

namespace ProjectLimits {

Limits& current()
{
    static Limits limits;
    return limits;
}

namespace {

Excess excessOf(Excess::Kind kind, qint64 found, qint64 column = 0)
{
    Excess excess;
    excess.kind = kind;
    excess.found = found;
    excess.column = column;
    return excess;
}

} // namespace

Excess ofSize(qint64 bytes)
{
    if (bytes <= current().largestFile)
        return {};
    return excessOf(Excess::Kind::FileSize, bytes);
}

Excess of(QByteArrayView xml)
{
    if (Excess size = ofSize(xml.size()))
        return size;
    if (const XmlBounds::Encoding encoding = XmlBounds::encodingOf(xml); encoding.kind != XmlBounds::Encoding::Kind::Utf8) {
        using Found = XmlBounds::Encoding::Kind;
        Excess excess = excessOf(encoding.kind == Found::NotUtf8         ? Excess::Kind::NotUtf8
                                 : encoding.kind == Found::DeclaredEmpty ? Excess::Kind::EmptyEncoding
                                                                         : Excess::Kind::Encoding,
                                 encoding.at);
        excess.encoding = encoding.name;
        excess.byteOrderMark = encoding.kind == XmlBounds::Encoding::Kind::ByteOrderMark;
        return excess;
    }
    if (XmlBounds::hasDocumentType(xml))
        return excessOf(Excess::Kind::DocumentType, 0);
    if (const XmlBounds::Excess over = XmlBounds::beyond(xml, current().deepestNesting, current().mostAttributes)) {
        Excess excess = excessOf(over.kind == XmlBounds::Excess::Kind::Nesting ? Excess::Kind::Nesting
                                                                               : Excess::Kind::Attributes,
                                 over.line, over.column);
        excess.attributes = over.attributes;
        return excess;
    }
    // The larger count is told: for a file the program wrote, what its save
    // would write.
    const qsizetype inTree = ProjectFileParts::inTree(xml);
    const qsizetype saved = ProjectFileParts::savedAtMost(xml);
    if (std::max(inTree, saved) > current().mostParts)
        return saved >= inTree ? excessOf(Excess::Kind::SavedParts, saved) : excessOf(Excess::Kind::Parts, inTree);
    return {};
}

QString beyondText(const Excess& excess, bool wouldHave)
{
    const QLocale english(QLocale::English);
    const QString has = wouldHave ? QStringLiteral("would have") : QStringLiteral("has");
    switch (excess.kind) {
    case Excess::Kind::None:
        return QString();
    case Excess::Kind::FileSize:
        return QStringLiteral("%1 %2 MB, more than the %3 MB a project file can have")
            .arg(has, english.toString(double(excess.found) / (1 << 20), 'f', 1))
            .arg(current().largestFile >> 20);
    case Excess::Kind::Encoding:
        if (excess.encoding.isEmpty())
            return QStringLiteral("%1 a zero byte (byte %2), which the UTF-8 text of a project file cannot have "
                                  "(UTF-16 and UTF-32 text has them)")
                .arg(has)
                .arg(excess.found + 1);
        return QStringLiteral("%1 in %2 (as its %3 says), not in the UTF-8 of a project file")
            .arg(wouldHave ? QStringLiteral("would be") : QStringLiteral("is"),
                 QString::fromUtf8(excess.encoding),
                 excess.byteOrderMark ? QStringLiteral("byte-order mark") : QStringLiteral("XML declaration"));
    case Excess::Kind::EmptyEncoding:
        return QStringLiteral("%1 an XML declaration whose encoding is empty (byte %2), which a project file cannot "
                              "have (its text is UTF-8)")
            .arg(has)
            .arg(excess.found + 1);
    case Excess::Kind::NotUtf8:
        return QStringLiteral("%1 a byte that is not UTF-8 (byte %2), which the UTF-8 text of a project file cannot "
                              "have")
            .arg(has)
            .arg(excess.found + 1);
    case Excess::Kind::DocumentType:
        return QStringLiteral("%1 a document type declaration (<!DOCTYPE …>), which a project file cannot have").arg(has);
    case Excess::Kind::Parts:
    case Excess::Kind::SavedParts:
        // Read, a file is counted as its save would write it: a text box
        // as all the attributes a save may give it.
        return QStringLiteral("%1 %2 parts (each element counting %3, each attribute or text one)%4, more than the %5 "
                              "a project file can have")
            .arg(excess.kind == Excess::Kind::SavedParts && !wouldHave ? QStringLiteral("would have up to") : has,
                 english.toString(excess.found))
            .arg(ProjectFileParts::kPerElement)
            .arg(excess.kind == Excess::Kind::SavedParts && !wouldHave ? QStringLiteral(" once saved") : QString(),
                 english.toString(qint64(current().mostParts)));
    case Excess::Kind::Attributes:
        return QStringLiteral("%1 an element of %2 attributes (line %3, column %4), more than the %5 an element of a "
                              "project file can have")
            .arg(has)
            .arg(excess.attributes)
            .arg(excess.found)
            .arg(excess.column)
            .arg(current().mostAttributes);
    case Excess::Kind::Nesting:
        return QStringLiteral("%1 elements nested more than %2 deep (line %3, column %4)")
            .arg(has)
            .arg(current().deepestNesting)
            .arg(excess.found)
            .arg(excess.column);
    }
    return QString();
}

} // namespace ProjectLimits
