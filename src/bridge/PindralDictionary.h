#pragma once
// The values of the sibling tool's store: text values under keys compared
// without regard to case, enumerated in the order the keys first came (the
// order the store writes its file in). Finding a key takes one hash lookup,
// so reading a file of n records takes time in proportion to n.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class PindralDictionary {
public:
    struct Entry {
        QString key; // the spelling that came first
        QString value;
        // The bytes the file held for the key and for the value (without
        // the white space at its two ends), while they are what the entry
        // holds: the store writes them back as they were, whatever their
        // encoding. None for a key or value set since.
        std::optional<QByteArray> keyBytes;
        std::optional<QByteArray> valueBytes;
    };

    // The entry of the key (case ignored), or null.
    const Entry* find(const QString& key) const;
    // Replaces the value of an equal key (keeping its spelling), or adds the
    // entry at the end.
    void put(const QString& key, const QString& value);
    // The same for a record read from the file, with its bytes.
    void putAsRead(const QString& key, const QString& value, const QByteArray& keyBytes, const QByteArray& valueBytes);
    void remove(const QString& key);
    void clear();

    const QList<Entry>& entries() const { return m_entries; }

private:
    static QString folded(const QString& key) { return key.toCaseFolded(); }

    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index; // folded key -> place in m_entries
};
