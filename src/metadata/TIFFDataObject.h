#pragma once
// The tag store of one TIFF/DNG image file directory (main image, thumbnail
// or sub-image): display names and field types from the tag table, value
// texts, and one typed property per known tag over the tag's first value.
//
// The properties come in seven accessor variants (plain, defaulted,
// always-stored, resolution, software, date, Windows text), each written
// once in the .cpp; the table (tables/TiffTagTable.inc) binds every property
// to its tag, value kind and variant. Value kinds: Integer (qint64), Double,
// Text (read as QString, written as a MetaValue so that its bytes and
// declared encoding travel together), Rational (null for no object) and Date
// (invalid for no date).
#include "metadata/TiffDataCoreClass.h"

namespace TiffKind {
struct Integer {
    using Get = qint64;
    using Set = qint64;
};
struct Double {
    using Get = double;
    using Set = double;
};
struct Text {
    using Get = QString;
    using Set = const MetaValue&;
};
struct Rational {
    using Get = RationalPtr;
    using Set = const RationalPtr&;
};
struct Date {
    using Get = QDateTime;
    using Set = const QDateTime&;
};
} // namespace TiffKind

class TIFFDataObject : public TiffDataCoreClass {
public:
    TIFFDataObject() { TagType(QString()); }

#define TIFF_TAG(id, name, type, property, kind, variant) \
    TiffKind::kind::Get property() const;                 \
    void set##property(TiffKind::kind::Set value);
#include "metadata/tables/TiffTagTable.inc"

protected:
    QString handleStringValue(const QString& tag, const MetaValue& value) override;
    QString ReturnTagName(const QString& tag) override;
    int ReturnTagType(const QString& tag) override;

private:
    // The variants; K is the property's value kind.
    template <class K> typename K::Get readPlain(quint16 id) const;
    template <class K> void writePlain(quint16 id, typename K::Set value);
    template <class K> typename K::Get readDefaulted(quint16 id) const;
    template <class K> void writeDefaulted(quint16 id, typename K::Set value);
    template <class K> typename K::Get readAlwaysStored(quint16 id) const { return readDefaulted<K>(id); }
    template <class K> void writeAlwaysStored(quint16 id, typename K::Set value);
    template <class K> typename K::Get readResolution(quint16 id) const;
    template <class K> void writeResolution(quint16 id, typename K::Set value) { writeDefaulted<K>(id, value); }
    template <class K> typename K::Get readSoftware(quint16 id) const { return readDefaulted<K>(id); }
    template <class K> void writeSoftware(quint16 id, typename K::Set value);
    template <class K> typename K::Get readDate(quint16 id) const;
    template <class K> void writeDate(quint16 id, typename K::Set value);
    template <class K> typename K::Get readWindowsText(quint16 id) const;
    template <class K> void writeWindowsText(quint16 id, typename K::Set value);

    // The first value, nil when the tag is absent or holds no value.
    MetaValue first(const QString& tag) const;
    // Value 1 replaced (a tag holding no value gains one).
    void storeFirst(const QString& tag, const MetaValue& value);
    // Value 1 removed from a present tag; the tag goes with its last value.
    void removeFirst(const QString& tag);
};
