#include "model/XmlBounds.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace XmlBounds {

namespace {

// The index just past the first `end` at or after from; size when absent.
qsizetype pastNext(QByteArrayView xml, qsizetype from, QByteArrayView end)
{
    const qsizetype found = xml.indexOf(end, from);
    return found < 0 ? xml.size() : found + end.size();
}

// The index of the first of `stops` at or after from, stepping over quoted
// values; size when absent.
qsizetype nextOutsideQuotes(QByteArrayView xml, qsizetype from, const char* stops)
{
    for (qsizetype i = from; i < xml.size(); ++i) {
        const char c = xml[i];
        if (c == '"' || c == '\'') {
            const qsizetype close = xml.indexOf(c, i + 1);
            if (close < 0)
                return xml.size();
            i = close;
        } else if (std::strchr(stops, c)) {
            return i;
        }
    }
    return xml.size();
}

// Other: a comment, CDATA section, processing instruction or declaration.
enum class Tag { Start, Empty, End, Other };

// Walks the tags in order, handing each its kind and the index of its '<'
// and of its closing '>' (size when it has none; for Other, the index just
// past its end); stops when visit says so.
void walkTags(QByteArrayView xml, const std::function<bool(Tag, qsizetype, qsizetype)>& visit)
{
    qsizetype i = 0;
    while (true) {
        i = xml.indexOf('<', i);
        if (i < 0)
            return;
        const QByteArrayView rest = xml.sliced(i);
        const qsizetype at = i;
        if (rest.startsWith("<!--")) {
            i = pastNext(xml, i + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            i = pastNext(xml, i + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            i = pastNext(xml, i + 2, "?>");
        } else if (rest.startsWith("<!")) {
            // A declaration: outside a document type declaration (refused
            // before, see hasDocumentType) the parser takes it for a fault.
            i = pastNext(xml, i + 2, ">");
        } else if (rest.startsWith("</")) {
            const qsizetype close = pastNext(xml, i + 2, ">") - 1;
            if (!visit(Tag::End, i, close))
                return;
            i = close + 1;
            continue;
        } else {
            const qsizetype close = nextOutsideQuotes(xml, i + 1, ">");
            const bool empty = close < xml.size() && xml[close - 1] == '/';
            if (!visit(empty ? Tag::Empty : Tag::Start, i, close))
                return;
            i = close + 1;
            continue;
        }
        if (!visit(Tag::Other, at, i))
            return;
    }
}

// Where a value that starts at `from` may end at or before `at`: not inside
// a UTF-8 character, nor inside a reference ("&amp;", "&#10;").
qsizetype safeEnd(QByteArrayView xml, qsizetype from, qsizetype at)
{
    while (at > from && (uchar(xml[at]) & 0xC0) == 0x80)
        --at;
    const QByteArrayView kept = xml.sliced(from, at - from);
    const qsizetype amp = kept.lastIndexOf('&');
    if (amp >= 0 && kept.indexOf(';', amp) < 0)
        at = from + amp;
    return at;
}

// The index of the first `lead` at or after from that `word` follows, in
// any letter case; -1 when there is none.
qsizetype nextMarkup(QByteArrayView xml, qsizetype from, QByteArrayView lead, QByteArrayView word)
{
    for (qsizetype at = xml.indexOf(lead, from); at >= 0; at = xml.indexOf(lead, at + 1)) {
        const qsizetype start = at + lead.size();
        if (xml.size() - start >= word.size() && xml.sliced(start, word.size()).compare(word, Qt::CaseInsensitive) == 0)
            return at;
    }
    return -1;
}

// The name of the element whose start tag runs from `at` to `close`.
QByteArrayView nameIn(QByteArrayView xml, qsizetype at, qsizetype close)
{
    qsizetype end = at + 1;
    while (end < close && !std::strchr(" \t\r\n/>", xml[end]))
        ++end;
    return xml.sliced(at + 1, end - at - 1);
}

// How many attributes the start tag from `at` to its '>' at `close` has: each
// has one '=' outside its quoted value.
qsizetype attributesIn(QByteArrayView xml, qsizetype at, qsizetype close)
{
    qsizetype count = 0;
    for (qsizetype i = at + 1; i < close; ++i) {
        const char c = xml[i];
        if (c == '"' || c == '\'') {
            const qsizetype end = xml.indexOf(c, i + 1);
            if (end < 0 || end > close)
                break;
            i = end;
        } else if (c == '=') {
            ++count;
        }
    }
    return count;
}

} // namespace

Encoding encodingOf(QByteArrayView xml)
{
    // The byte-order marks of UTF-32 before those of UTF-16 they begin with.
    static const struct {
        QByteArrayView mark;
        const char* name;
    } marks[] = {
        {QByteArrayView("\x00\x00\xFE\xFF", 4), "UTF-32BE"},
        {QByteArrayView("\xFF\xFE\x00\x00", 4), "UTF-32LE"},
        {QByteArrayView("\xFE\xFF", 2), "UTF-16BE"},
        {QByteArrayView("\xFF\xFE", 2), "UTF-16LE"},
    };
    for (const auto& m : marks)
        if (xml.startsWith(m.mark))
            return {Encoding::Kind::ByteOrderMark, QByteArray(m.name), 0};
    if (const qsizetype zero = xml.indexOf('\0'); zero >= 0)
        return {Encoding::Kind::ZeroByte, QByteArray(), zero};
    // Every XML declaration, wherever it stands: the parser decodes what
    // follows one by the encoding it names.
    for (qsizetype at = nextMarkup(xml, 0, "<?", "xml"); at >= 0;) {
        const qsizetype end = pastNext(xml, at + 5, "?>");
        const QByteArrayView declaration = xml.sliced(at, end - at);
        if (const qsizetype key = declaration.indexOf("encoding"); key >= 0) {
            qsizetype i = key + 8;
            while (i < declaration.size() && std::strchr(" \t\r\n=", declaration[i]))
                ++i;
            // A value not in quotes is a fault the parser names.
            if (i < declaration.size() && (declaration[i] == '"' || declaration[i] == '\'')) {
                const qsizetype close = declaration.indexOf(declaration[i], i + 1);
                const QByteArrayView name =
                    declaration.sliced(i + 1, (close < 0 ? declaration.size() : close) - i - 1);
                if (name.compare("UTF-8", Qt::CaseInsensitive) != 0)
                    return {Encoding::Kind::Declared, name.first(std::min<qsizetype>(name.size(), 40)).toByteArray(), at};
            }
        }
        at = nextMarkup(xml, end, "<?", "xml");
    }
    return {};
}

bool hasDocumentType(QByteArrayView xml)
{
    // No '<' of a well-formed value or text is written as itself, so these
    // bytes are found wherever a parser would take them for a declaration.
    return nextMarkup(xml, 0, "<!", "DOCTYPE") >= 0;
}

Excess beyond(QByteArrayView xml, int deepest, int mostAttributes)
{
    int depth = 0;
    Excess excess;
    walkTags(xml, [&](Tag tag, qsizetype at, qsizetype close) {
        if (tag == Tag::Other)
            return true;
        if (tag == Tag::End) {
            depth = std::max(0, depth - 1);
            return true;
        }
        Excess::Kind kind = Excess::Kind::None;
        const qsizetype attributes = attributesIn(xml, at, close);
        if (attributes > mostAttributes)
            kind = Excess::Kind::Attributes;
        else if (tag == Tag::Start && ++depth > deepest)
            kind = Excess::Kind::Nesting;
        if (kind == Excess::Kind::None)
            return true;
        const QByteArrayView before = xml.first(at);
        const qsizetype lineStart = before.lastIndexOf('\n') + 1;
        excess = Excess{kind, before.count('\n') + 1, at - lineStart + 1, attributes};
        return false;
    });
    return excess;
}

qsizetype countInFirstChild(QByteArrayView xml, QByteArrayView name)
{
    enum class FirstChild { NotYet, Inside, Past };
    FirstChild first = FirstChild::NotYet;
    int depth = 0; // of the elements open around the tag at hand
    qsizetype count = 0;
    walkTags(xml, [&](Tag tag, qsizetype at, qsizetype close) {
        if (tag == Tag::Other)
            return true;
        if (tag == Tag::End) {
            depth = std::max(0, depth - 1);
            if (depth == 1 && first == FirstChild::Inside)
                first = FirstChild::Past;
            return first != FirstChild::Past;
        }
        const int level = depth + 1; // the root is at level 1
        if (level == 2) {
            if (first != FirstChild::NotYet)
                return false;
            first = tag == Tag::Empty ? FirstChild::Past : FirstChild::Inside;
        } else if (level == 3 && first == FirstChild::Inside) {
            if (nameIn(xml, at, close).compare(name, Qt::CaseInsensitive) == 0)
                ++count;
        }
        if (tag == Tag::Start)
            ++depth;
        return first != FirstChild::Past;
    });
    return count;
}

Nodes countNodes(QByteArrayView xml)
{
    Nodes nodes;
    qsizetype textFrom = 0; // where the text after the last tag begins
    const auto countText = [&](qsizetype end) {
        for (qsizetype i = textFrom; i < end; ++i)
            if (!std::strchr(" \t\r\n", xml[i])) {
                ++nodes.others;
                return;
            }
    };
    walkTags(xml, [&](Tag tag, qsizetype at, qsizetype close) {
        countText(at);
        textFrom = std::min(xml.size(), tag == Tag::Other ? close : close + 1);
        if (tag == Tag::End)
            return true;
        if (tag == Tag::Other) {
            ++nodes.others;
        } else {
            ++nodes.elements;
            nodes.attributes += attributesIn(xml, at, close);
        }
        return true;
    });
    countText(xml.size());
    return nodes;
}

void forEachElement(QByteArrayView xml, const std::function<void(int, QByteArrayView)>& visit)
{
    int depth = 0; // of the elements open around the tag at hand
    walkTags(xml, [&](Tag tag, qsizetype at, qsizetype close) {
        if (tag == Tag::Other)
            return true;
        if (tag == Tag::End) {
            depth = std::max(0, depth - 1);
            return true;
        }
        visit(depth + 1, nameIn(xml, at, close));
        if (tag == Tag::Start)
            ++depth;
        return true;
    });
}

QByteArray withValuesCut(QByteArrayView xml, qsizetype longest)
{
    QByteArray cut;
    qsizetype copied = 0; // bytes of xml taken into cut so far
    walkTags(xml, [&](Tag tag, qsizetype at, qsizetype close) {
        if (tag == Tag::End || tag == Tag::Other || close - at <= longest)
            return true;
        for (qsizetype i = at + 1; i < close; ++i) {
            const char quote = xml[i];
            if (quote != '"' && quote != '\'')
                continue;
            const qsizetype end = xml.indexOf(quote, i + 1);
            if (end < 0 || end > close)
                break;
            if (end - (i + 1) > longest) {
                if (cut.isEmpty())
                    cut.reserve(qsizetype(std::min<qint64>(xml.size(), qint64(longest) * 8)));
                const qsizetype keep = safeEnd(xml, i + 1, i + 1 + longest);
                cut.append(xml.sliced(copied, keep - copied));
                copied = end; // the closing quote and what follows
            }
            i = end;
        }
        return true;
    });
    if (copied == 0)
        return QByteArray();
    cut.append(xml.sliced(copied));
    return cut;
}

} // namespace XmlBounds
