#pragma once
// The values of the sibling tool's store: text values under keys compared
// without regard to case, enumerated in the order the keys first came (the
// order the store writes its file in). Finding a key takes one hash lookup,
// so reading a file of n records takes time in proportion to n.
#include <QHash>
#include <QList>
#include <QString>

class PindralDictionary {
public:
    struct Entry {
        QString key; // the spelling that came first
        QString value;
    };

    // The entry of the key (case ignored), or null.
    const Entry* find(const QString& key) const;
    // Replaces the value of an equal key (keeping its spelling), or adds the
    // entry at the end.
    void put(const QString& key, const QString& value);
    void remove(const QString& key);
    void clear();

    const QList<Entry>& entries() const { return m_entries; }

private:
    static QString folded(const QString& key) { return key.toCaseFolded(); }

    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index; // folded key -> place in m_entries
};
