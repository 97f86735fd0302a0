#include "suppliers/CatalogueGroups.h"

#include <QHash>

#include <algorithm>
#include <iterator>

namespace CatalogueGroups {
namespace {

const QString kSizeWord = QStringLiteral("albumname");

// The pairs of neighbouring characters of a text, hashed into 256 bits. A
// text can hold another only when its pairs cover the other's: the last
// rule tests a record against every supplier's name, and this rules out
// nearly all of them before the real search.
struct CharacterPairs {
    quint64 bits[4] = {0, 0, 0, 0};

    // Pairs of a searched text, letter case ignored. Characters outside the
    // basic plane fold as a whole: such a text is taken to hold every pair.
    void add(QStringView text)
    {
        if (hasSurrogate(text)) {
            std::fill(std::begin(bits), std::end(bits), ~quint64(0));
            return;
        }
        addPairs(text);
    }
    // Pairs of a sought text; one with characters outside the basic plane
    // asks for none, so the real search decides.
    void addSought(QStringView text)
    {
        if (!hasSurrogate(text))
            addPairs(text);
    }
    static bool hasSurrogate(QStringView text)
    {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
    }
    void addPairs(QStringView text)
    {
        const auto fold = [](QChar c) -> quint32 {
            const char16_t u = c.unicode();
            if (u < 128)
                return (u >= u'A' && u <= u'Z') ? u + 32 : u;
            return c.toCaseFolded().unicode();
        };
        for (qsizetype i = 1; i < text.size(); ++i) {
            const quint32 pair = (fold(text.at(i - 1)) << 16) | fold(text.at(i));
            const quint32 slot = (pair * 2654435761u) >> 24; // 0 … 255
            bits[slot >> 6] |= quint64(1) << (slot & 63);
        }
    }
    bool covers(const CharacterPairs& other) const
    {
        for (int i = 0; i < 4; ++i)
            if ((other.bits[i] & ~bits[i]) != 0)
                return false;
        return true;
    }
};

// Keys compared without regard to letter case, by the fold that keeps a
// text's length, so a place in the folded text is the same in the original.
QString folded(const QString& text)
{
    return text.toCaseFolded();
}

// Folded texts, each with the group it stands for: the longest that a key
// begins with is found with one lookup per distinct length.
class PrefixIndex {
public:
    void add(const QString& foldedPrefix, qsizetype group)
    {
        if (foldedPrefix.isEmpty() || m_groups.contains(foldedPrefix))
            return; // the first one named keeps it
        m_groups.insert(foldedPrefix, group);
        const auto at = std::lower_bound(m_lengths.begin(), m_lengths.end(), foldedPrefix.size(), std::greater<>());
        if (at == m_lengths.end() || *at != foldedPrefix.size())
            m_lengths.insert(at, foldedPrefix.size());
    }
    // Each group whose text begins `foldedKey`, longest first, until
    // `accept` takes one; gives that group, or -1.
    template <typename Accept>
    qsizetype longest(const QString& foldedKey, Accept accept) const
    {
        for (qsizetype length : m_lengths) {
            if (length > foldedKey.size())
                continue;
            const auto it = m_groups.constFind(foldedKey.left(length));
            if (it != m_groups.constEnd() && accept(length, *it))
                return *it;
        }
        return -1;
    }
    qsizetype longest(const QString& foldedKey) const
    {
        return longest(foldedKey, [](qsizetype, qsizetype) { return true; });
    }

private:
    QHash<QString, qsizetype> m_groups;
    QList<qsizetype> m_lengths; // longest first
};

} // namespace

QList<qsizetype> owners(const QStringList& prefixes, const QList<Record>& records)
{
    PrefixIndex suppliers;
    for (qsizetype g = 0; g < prefixes.size(); ++g)
        suppliers.add(folded(prefixes.at(g)), g);

    QList<QString> keys;
    keys.reserve(records.size());
    for (const Record& record : records)
        keys << folded(record.key);

    // The sizes first: their other records may come before them.
    QList<qsizetype> result(records.size(), -1);
    PrefixIndex sizes;
    for (qsizetype r = 0; r < records.size(); ++r) {
        const QString& key = keys.at(r);
        if (key.size() != records.at(r).key.size() || !key.endsWith(kSizeWord))
            continue;
        const qsizetype nameEnd = key.size() - kSizeWord.size();
        const QString sizeName = folded(records.at(r).value);
        result[r] = suppliers.longest(key, [&](qsizetype length, qsizetype) {
            return length <= nameEnd && QStringView(key).mid(length, nameEnd - length) == sizeName;
        });
        if (result[r] >= 0)
            sizes.add(key.left(nameEnd), result[r]);
    }

    QList<CharacterPairs> wanted;
    for (qsizetype r = 0; r < records.size(); ++r) {
        if (result[r] >= 0)
            continue;
        const QString& key = keys.at(r);
        result[r] = sizes.longest(key);
        if (result[r] < 0)
            result[r] = suppliers.longest(key);
        if (result[r] >= 0)
            continue;
        // A record under no supplier's name (a size stored under the name
        // the supplier record holds, a leftover of a removed supplier): the
        // first supplier it names, in its key or its value.
        if (wanted.isEmpty()) {
            wanted.resize(prefixes.size());
            for (qsizetype g = 0; g < prefixes.size(); ++g)
                wanted[g].addSought(prefixes.at(g));
        }
        const Record& record = records.at(r);
        CharacterPairs pairs;
        pairs.add(record.key);
        pairs.add(record.value);
        for (qsizetype g = 0; g < prefixes.size() && result[r] < 0; ++g)
            if (pairs.covers(wanted.at(g))
                && (record.key.contains(prefixes.at(g), Qt::CaseInsensitive)
                    || record.value.contains(prefixes.at(g), Qt::CaseInsensitive)))
                result[r] = g;
    }
    return result;
}

} // namespace CatalogueGroups
