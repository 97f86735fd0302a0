#include "model/XmlBounds.h"

#include <algorithm>
#include <iterator>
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

// The index of the first XML declaration ("<?xml" in any letter case and
// white space or "?>" after it) at or after from; -1 when there is none.
qsizetype nextDeclaration(QByteArrayView xml, qsizetype from)
{
    for (qsizetype at = nextMarkup(xml, from, "<?", "xml"); at >= 0; at = nextMarkup(xml, at + 1, "<?", "xml")) {
        const qsizetype after = at + 5;
        if (after >= xml.size() || std::strchr(" \t\r\n?", xml[after]))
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
    // Every XML declaration, wherever it stands, and every encoding each
    // names: the text is read as UTF-8 whatever they say, so one naming
    // another encoding tells what its author meant the bytes to be.
    for (qsizetype at = nextDeclaration(xml, 0); at >= 0;) {
        const qsizetype end = pastNext(xml, at + 5, "?>");
        const QByteArrayView declaration = xml.sliced(at, end - at);
        for (qsizetype key = declaration.indexOf("encoding"); key >= 0; key = declaration.indexOf("encoding", key + 8)) {
            qsizetype i = key + 8;
            while (i < declaration.size() && std::strchr(" \t\r\n=", declaration[i]))
                ++i;
            // A value not in quotes is a fault the parser names.
            if (i < declaration.size() && (declaration[i] == '"' || declaration[i] == '\'')) {
                const qsizetype close = declaration.indexOf(declaration[i], i + 1);
                const QByteArrayView name =
                    declaration.sliced(i + 1, (close < 0 ? declaration.size() : close) - i - 1);
                if (name.trimmed().isEmpty())
                    return {Encoding::Kind::DeclaredEmpty, QByteArray(), at};
                if (!namesUtf8(name))
                    return {Encoding::Kind::Declared, name.first(std::min<qsizetype>(name.size(), 40)).toByteArray(), at};
            }
        }
        at = nextDeclaration(xml, end);
    }
    if (const qsizetype bad = firstNotUtf8(xml); bad >= 0)
        return {Encoding::Kind::NotUtf8, QByteArray(), bad};
    return {};
}

bool namesUtf8(QByteArrayView name)
{
    // UTF-8 and US-ASCII, whose text is UTF-8 byte for byte, by every name
    // the registry of character sets gives them, and "UTF8" as often
    // written.
    static const char* const names[] = {
        "UTF-8", "UTF8", "csUTF8",
        "US-ASCII", "ASCII", "us", "iso-ir-6", "ANSI_X3.4-1968", "ANSI_X3.4-1986", "ISO_646.irv:1991",
        "ISO646-US", "IBM367", "cp367", "csASCII",
    };
    const QByteArrayView trimmed = name.trimmed();
    return std::any_of(std::begin(names), std::end(names), [&](const char* known) {
        return trimmed.compare(QByteArrayView(known), Qt::CaseInsensitive) == 0;
    });
}

qsizetype firstNotUtf8(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return -1;
    // Where it breaks: the well-formed sequences of UTF-8, none longer than
    // needed, none a surrogate, none past U+10FFFF.
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const uchar lead = data[i];
        int more = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return i;
        }
        if (i + more >= size)
            return i;
        if (data[i + 1] < low || data[i + 1] > high)
            return i;
        for (int k = 2; k <= more; ++k)
            if ((data[i + k] & 0xC0) != 0x80)
                return i;
        i += more + 1;
    }
    return -1;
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
