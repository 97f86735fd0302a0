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

// Past the declaration that starts at i ("<!DOCTYPE …"), including an
// internal subset in brackets, whose own declarations and comments may
// hold '>'.
qsizetype pastDeclaration(QByteArrayView xml, qsizetype i)
{
    int brackets = 0;
    for (qsizetype j = i + 2; j < xml.size();) {
        if (xml.sliced(j).startsWith("<!--")) {
            j = pastNext(xml, j + 4, "-->");
            continue;
        }
        const qsizetype stop = nextOutsideQuotes(xml, j, "[]>");
        if (stop >= xml.size())
            return xml.size();
        if (xml[stop] == '[')
            ++brackets;
        else if (xml[stop] == ']')
            brackets = std::max(0, brackets - 1);
        else if (brackets == 0)
            return stop + 1;
        j = stop + 1;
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
            i = pastDeclaration(xml, i);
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

} // namespace

Excess beyond(QByteArrayView xml, int limit)
{
    int depth = 0;
    Excess excess;
    walkTags(xml, [&](Tag tag, qsizetype at, qsizetype) {
        if (tag == Tag::Other)
            return true;
        if (tag == Tag::End)
            depth = std::max(0, depth - 1);
        if (tag != Tag::Start || ++depth <= limit)
            return true;
        const QByteArrayView before = xml.first(at);
        const qsizetype lineStart = before.lastIndexOf('\n') + 1;
        excess = Excess{true, before.count('\n') + 1, at - lineStart + 1};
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
            qsizetype end = at + 1;
            while (end < close && !std::strchr(" \t\r\n/>", xml[end]))
                ++end;
            if (xml.sliced(at + 1, end - at - 1).compare(name, Qt::CaseInsensitive) == 0)
                ++count;
        }
        if (tag == Tag::Start)
            ++depth;
        return first != FirstChild::Past;
    });
    return count;
}

qsizetype countNodes(QByteArrayView xml)
{
    qsizetype nodes = 0;
    qsizetype textFrom = 0; // where the text after the last tag begins
    const auto countText = [&](qsizetype end) {
        for (qsizetype i = textFrom; i < end; ++i)
            if (!std::strchr(" \t\r\n", xml[i])) {
                ++nodes;
                return;
            }
    };
    walkTags(xml, [&](Tag tag, qsizetype at, qsizetype close) {
        countText(at);
        textFrom = std::min(xml.size(), tag == Tag::Other ? close : close + 1);
        if (tag == Tag::End)
            return true;
        ++nodes;
        if (tag == Tag::Other)
            return true;
        // Each attribute has one '=' outside its quoted value.
        for (qsizetype i = at + 1; i < close; ++i) {
            const char c = xml[i];
            if (c == '"' || c == '\'') {
                const qsizetype end = xml.indexOf(c, i + 1);
                if (end < 0 || end > close)
                    break;
                i = end;
            } else if (c == '=') {
                ++nodes;
            }
        }
        return true;
    });
    countText(xml.size());
    return nodes;
}

bool declaresEntities(QByteArrayView xml)
{
    bool declares = false;
    walkTags(xml, [&](Tag tag, qsizetype at, qsizetype end) {
        if (tag == Tag::Other && xml.sliced(at).startsWith("<!DOCTYPE"))
            declares = xml.sliced(at, end - at).indexOf("<!ENTITY") >= 0;
        return !declares;
    });
    return declares;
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
