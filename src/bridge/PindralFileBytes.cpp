#include "bridge/PindralFileBytes.h"

#include "app/StoreFileRead.h"

#include <algorithm>

namespace PindralFileBytes {

namespace {

const QByteArray kItem = QByteArrayLiteral("<PreferenceItem>");
const QByteArray kValue = QByteArrayLiteral("<PreferenceValue>");

// The bytes of the text the bytes hold, less the white space at its two
// ends (as QString::trimmed takes it, the store's one rule for trimming).
QByteArray trimmedBytes(QByteArrayView raw)
{
    QList<qsizetype> starts;
    const QString text = StoreFileRead::utf8OrLatin1(raw, &starts);
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first).isSpace())
        ++first;
    while (end > first && text.at(end - 1).isSpace())
        --end;
    return raw.sliced(starts.at(first), starts.at(end) - starts.at(first)).toByteArray();
}

} // namespace

QList<Record> records(const QByteArray& bytes)
{
    QList<Record> found;
    qsizetype from = 0;
    while (from <= bytes.size()) {
        qsizetype end = bytes.indexOf(kItem, from);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView piece = QByteArrayView(bytes).sliced(from, end - from);
        const qsizetype at = piece.indexOf(kValue);
        if (at >= 0) {
            const QByteArrayView key = piece.first(at);
            QByteArrayView value = piece.sliced(at + kValue.size());
            if (const qsizetype next = value.indexOf(kValue); next >= 0)
                value = value.first(next);
            found.append({StoreFileRead::utf8OrLatin1(key), StoreFileRead::utf8OrLatin1(value), key.toByteArray(),
                          trimmedBytes(value)});
        }
        if (end == bytes.size())
            break;
        from = end + kItem.size();
    }
    return found;
}

bool isUtf8(QByteArrayView bytes)
{
    return StoreFileRead::utf8Text(bytes).has_value();
}

std::optional<QByteArray> encoded(const QString& text, bool oneByteFile)
{
    if (!oneByteFile)
        return text.toUtf8();
    if (!inLatin1(text))
        return std::nullopt;
    // Latin-1 bytes that happen to spell UTF-8 ("Ã©") would read back as
    // another letter: such a text cannot go in either.
    QByteArray latin = text.toLatin1();
    if (StoreFileRead::utf8OrLatin1(latin) != text)
        return std::nullopt;
    return latin;
}

bool inLatin1(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}

} // namespace PindralFileBytes
