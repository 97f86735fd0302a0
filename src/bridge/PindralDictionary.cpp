#include "bridge/PindralDictionary.h"

const PindralDictionary::Entry* PindralDictionary::find(const QString& key) const
{
    const auto it = m_index.constFind(folded(key));
    return it == m_index.constEnd() ? nullptr : &m_entries.at(*it);
}

void PindralDictionary::put(const QString& key, const QString& value)
{
    const QString fold = folded(key);
    const auto it = m_index.constFind(fold);
    if (it != m_index.constEnd()) {
        m_entries[*it].value = value;
        m_entries[*it].valueBytes.reset();
        return;
    }
    m_index.insert(fold, m_entries.size());
    m_entries.append({key, value, std::nullopt, std::nullopt});
}

void PindralDictionary::putAsRead(const QString& key, const QString& value, const QByteArray& keyBytes,
                                  const QByteArray& valueBytes)
{
    put(key, value);
    Entry& entry = m_entries[*m_index.constFind(folded(key))];
    if (!entry.keyBytes && entry.key == key)
        entry.keyBytes = keyBytes;
    entry.valueBytes = valueBytes;
}

void PindralDictionary::remove(const QString& key)
{
    const auto it = m_index.constFind(folded(key));
    if (it == m_index.constEnd())
        return;
    const qsizetype place = *it;
    m_entries.removeAt(place);
    m_index.erase(it);
    // The entries behind it move up by one.
    for (auto other = m_index.begin(); other != m_index.end(); ++other)
        if (*other > place)
            --*other;
}

void PindralDictionary::clear()
{
    m_entries.clear();
    m_index.clear();
}
