#include "suppliers/ManyTextsSearch.h"

namespace {

// Calls `take` with each UTF-16 unit of the text's simple case folding, as
// QString::toCaseFolded gives it, without building the folded text.
template <typename Take>
void forEachFolded(QStringView text, Take take)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 128) {
            take(char16_t(u >= u'A' && u <= u'Z' ? u + 32 : u));
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(u, text.at(i + 1).unicode()));
            take(QChar::highSurrogate(folded));
            take(QChar::lowSurrogate(folded));
            ++i;
        } else {
            take(QChar(u).toCaseFolded().unicode());
        }
    }
}

} // namespace

ManyTextsSearch::ManyTextsSearch(const QStringList& sought)
{
    m_nodes.append(Node{});
    for (qsizetype i = 0; i < sought.size(); ++i) {
        if (sought.at(i).isEmpty())
            continue;
        int node = 0;
        forEachFolded(sought.at(i), [&](char16_t c) {
            const int next = child(node, c);
            if (next >= 0) {
                node = next;
                return;
            }
            m_nodes.append(Node{});
            const int added = int(m_nodes.size() - 1);
            m_nodes[node].next.append({c, added});
            node = added;
        });
        m_nodes[node].ends << i;
    }
    for (char16_t u = 0; u < kRootTable; ++u)
        m_root[u] = std::max(child(0, u), 0);
    // Breadth first, so every node's fallback is settled before its
    // children need it.
    QList<int> queue;
    for (const auto& [c, next] : m_nodes.at(0).next)
        queue << next;
    for (qsizetype head = 0; head < queue.size(); ++head) {
        const int node = queue.at(head);
        const QList<std::pair<char16_t, int>> children = m_nodes.at(node).next;
        for (const auto& [c, next] : children) {
            const int fallback = step(m_nodes.at(node).fallback, c);
            m_nodes[next].fallback = fallback == next ? 0 : fallback;
            const int via = m_nodes.at(next).fallback;
            m_nodes[next].nextOutput = m_nodes.at(via).ends.isEmpty() ? m_nodes.at(via).nextOutput : via;
            queue << next;
        }
    }
}

int ManyTextsSearch::child(int node, char16_t c) const
{
    for (const auto& [on, next] : m_nodes.at(node).next)
        if (on == c)
            return next;
    return -1;
}

int ManyTextsSearch::step(int node, char16_t c) const
{
    for (;;) {
        if (node == 0)
            return c < kRootTable ? m_root[c] : std::max(child(0, c), 0);
        const int next = child(node, c);
        if (next >= 0)
            return next;
        node = m_nodes.at(node).fallback;
    }
}

void ManyTextsSearch::findIn(const QString& text, QList<qsizetype>& found) const
{
    if (m_nodes.size() == 1)
        return;
    int node = 0;
    forEachFolded(text, [&](char16_t c) {
        node = step(node, c);
        for (int out = m_nodes.at(node).ends.isEmpty() ? m_nodes.at(node).nextOutput : node; out > 0;
             out = m_nodes.at(out).nextOutput)
            for (qsizetype index : m_nodes.at(out).ends)
                if (!found.contains(index))
                    found << index;
    });
}
