#include "model/XmlText.h"

#include <algorithm>

namespace XmlText {

namespace {

// The length of the character at i (2 for a surrogate pair), or 0 when XML
// cannot hold it.
qsizetype heldLength(const QString& text, qsizetype i)
{
    const QChar c = text[i];
    const char16_t u = c.unicode();
    if (c.isHighSurrogate())
        return i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 0;
    if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
        return 0;
    if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
        return 0;
    return 1;
}

// The index of the first character XML cannot hold at or after from; the
// text's size when there is none.
qsizetype firstUnheld(const QString& text, qsizetype from)
{
    for (qsizetype i = from; i < text.size();) {
        const qsizetype length = heldLength(text, i);
        if (length == 0)
            return i;
        i += length;
    }
    return text.size();
}

} // namespace

bool carries(const QString& text) { return firstUnheld(text, 0) == text.size(); }

namespace {

// The text with each character XML cannot hold replaced by `stand` (none
// when it is null).
QString replaced(const QString& text, QChar stand)
{
    qsizetype i = firstUnheld(text, 0);
    if (i == text.size())
        return text; // shared, not copied: nearly every value is whole
    QString out;
    out.reserve(text.size());
    out.append(QStringView(text).first(i));
    while (i < text.size()) {
        const qsizetype length = heldLength(text, i);
        if (length > 0)
            out.append(QStringView(text).sliced(i, length));
        else if (!stand.isNull())
            out.append(stand);
        i += std::max<qsizetype>(length, 1);
    }
    return out;
}

} // namespace

QString carried(const QString& text) { return replaced(text, QChar()); }

QString marked(const QString& text) { return replaced(text, QChar::ReplacementCharacter); }

} // namespace XmlText
