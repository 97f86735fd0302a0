#pragma once
// The tag store every metadata block class derives from: tag id -> ordered
// list of values (counted from 1), kept in insertion order, ids compared
// without regard to case and kept in their first spelling. Display names,
// field types, value texts and raw-block parsing come from the subclasses
// through the virtual hooks, which do nothing here.
#include "metadata/MetaValue.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class TiffDataCoreClass {
public:
    TiffDataCoreClass() = default;
    virtual ~TiffDataCoreClass() = default;
    TiffDataCoreClass(const TiffDataCoreClass&) = default;
    TiffDataCoreClass& operator=(const TiffDataCoreClass&) = default;

    // Appends the value (or each value of the list, in order) to the tag,
    // creating it when absent, and records the type for the tag. An empty
    // list still creates the tag.
    void AddData(const QString& tag, int type, const MetaValue& value);
    void AddData(const QString& tag, int type, const MetaValueList& values);

    // Each byte as two upper-case hexadecimal digits.
    static QString AsHex(const QByteArray& bytes);
    // The subclass's serialised block, else the raw block last read, else "".
    QByteArray asRawData();
    int Count() const { return int(m_entries.size()); }
    bool hasKey(const QString& key) const { return position(key) >= 0; }
    // The tag id at a position (0 .. Count-1); OutOfBoundsException outside.
    QString Key(int position) const;
    // Value(key, index) when present, else the default.
    MetaValue Lookup(const QString& key, const MetaValue& fallback, int index = 1) const;
    // Keeps the block and hands it to the subclass's parser.
    void ReadRawData(const QByteArray& block);
    const QByteArray& rawData() const { return myRawData; }
    // Removes value `index`; the tag goes with its last value.
    void Remove(const QString& tag, int index);
    // Display text of the stored values ("[a, b]" for several, at most six
    // shown, "..." after the sixth), or of the given value(s).
    QString StringValue(const QString& tag);
    QString StringValue(const QString& tag, const MetaValue& value);
    QString StringValue(const QString& tag, const MetaValueList& values);
    // Display name, or "unknown TagID: " and the id in quotation marks.
    QString TagName(const QString& tag);
    // The type recorded by AddData, else the subclass's table, else 0.
    int TagType(const QString& tag);
    double TIFFBlockSize();
    // The stored value `index` (from 1). KeyNotFoundException for an absent
    // tag, OutOfBoundsException for an index outside 1 .. ValueCount.
    const MetaValue& Value(const QString& key, int index) const;
    const MetaValueList& Values(const QString& key) const;
    // Absent tag: created with the value. Present: value `index` is removed
    // and the value appended at the end of the list.
    void setValue(const QString& key, int index, const MetaValue& value);
    int ValueCount(const QString& key) const;

    // A date from an Exif date-time text: year from characters 1-4, month
    // 6-7, day 9-10, hour 12-13, minute 15-16, second 18-19 (local time);
    // separators are not examined.
    static QDateTime stringToDate(const QString& text);

protected:
    MetaValue Get(const QString& tag, int index) const;
    // A nil value removes value 1, whatever the index.
    void Set(const QString& tag, const MetaValue& value, int index);

    // Hooks for the subclasses.
    virtual void CreateTagNameCache() {}
    virtual void CreateTagTypeCache() {}
    virtual QByteArray GetDataAsRawData() { return {}; }
    virtual QString handleStringValue(const QString& tag, const MetaValue& value) { return {}; }
    virtual void ProcessRawData(const QByteArray& block) {}
    virtual QString ReturnTagName(const QString& tag) { return {}; }
    virtual int ReturnTagType(const QString& tag) { return 0; }

    // Plain display text of a value, for the subclasses' handlers.
    static QString plainText(const MetaValue& value);
    static QString normalisedKey(const QString& key) { return key.toUpper(); }
    // The tag's own list of values, for a subclass that hands it out; null
    // when the tag is absent. Valid until a tag is added or removed.
    MetaValueList* valueList(const QString& key);

    // Built by the subclasses' Create… hooks; keys upper case.
    std::optional<QHash<QString, QString>> TagNameCache;
    std::optional<QHash<QString, int>> TagTypeCache;

private:
    struct Entry {
        QString key;
        MetaValueList values;
    };
    qsizetype position(const QString& key) const;
    void reindex();

    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_positions; // upper-case id -> index in m_entries
    QByteArray myRawData;
};
