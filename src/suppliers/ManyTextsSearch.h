#pragma once
// Which of many sought texts a text holds, found in one pass over the text
// whatever their number (an automaton over the sought texts, built once).
// The catalogue's save asks it of every record for every supplier's name.
// Letter case is ignored as QString::contains ignores it: both sides are
// compared by their simple case folding.
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class ManyTextsSearch {
public:
    // Empty sought texts are never found.
    explicit ManyTextsSearch(const QStringList& sought);

    // Adds to `found` the index of every sought text that `text` holds and
    // `found` does not yet list; the order of the additions is not fixed.
    void findIn(const QString& text, QList<qsizetype>& found) const;

private:
    struct Node {
        QList<std::pair<char16_t, int>> next; // few: looked through in turn
        int fallback = 0;      // the longest proper suffix that is also a node
        int nextOutput = -1;   // the nearest fallback that ends a sought text
        QList<qsizetype> ends; // the sought texts that end here
    };
    // The node that follows `node` on `c`, or -1.
    int child(int node, char16_t c) const;
    int step(int node, char16_t c) const;

    QList<Node> m_nodes;
    // The root's moves for the first characters, looked up at nearly every
    // character of a text.
    static constexpr char16_t kRootTable = 256;
    int m_root[kRootTable] = {};
};
