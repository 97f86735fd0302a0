#pragma once
// The IPTC-IIM application record (record 2) of an image, keyed by dataset
// number in decimal ("25"). ReadRawData walks a block of datasets into the
// store, adding to what it holds; asRawData builds a block back (record
// version first, then every value of every dataset in the store's order).
// Each known dataset has a property: text getters `Name()` give the first
// value, setters `setName(text)` go through UpdateValue; the two list
// properties hand out the store's own list.
#include "metadata/TiffDataCoreClass.h"

#include <QStringList>

class IPTCDataObject : public TiffDataCoreClass {
public:
#define IPTC_TEXT_PROPERTY(Name, Dataset, Length) \
    QString Name() const;                         \
    void set##Name(const QString& text);          \
    void set##Name(const MetaValue& text);
#define IPTC_LIST_PROPERTY(Name, Dataset)    \
    MetaValueList* Name();                   \
    void set##Name(const MetaValueList& texts);
#include "metadata/IptcProperties.inc"
#undef IPTC_TEXT_PROPERTY
#undef IPTC_LIST_PROPERTY

    // The empty text on a present dataset removes its first value (the
    // dataset goes with its last); any other text, and the empty text on an
    // absent dataset, becomes value 1 (an existing first value is removed and
    // the text appended). `length` is the dataset's largest size in bytes;
    // values are kept whole.
    void UpdateValue(const QString& key, const MetaValue& text, qint64 length);

    // Sets the property that the XMP property (prefix, name) maps to, from
    // its values: the first value for a text property, the whole list for a
    // list property. False when the pair maps to no property.
    static bool mapsXmp(const QString& prefix, const QString& name);
    bool setFromXmp(const QString& prefix, const QString& name, const MetaValueList& values);

    // Encoding of the texts of a built block: 0 ASCII (characters outside it
    // become "?"), 1 UTF-8, anything else the stored bytes.
    qint64 useEncoding = 0;

protected:
    void CreateTagNameCache() override;
    QByteArray GetDataAsRawData() override;
    QString handleStringValue(const QString& tag, const MetaValue& value) override;
    void ProcessRawData(const QByteArray& block) override;

private:
    void walk(const QByteArray& block);
    MetaValueList* list(int dataset);
    void setList(int dataset, const MetaValueList& texts);
    QByteArray encoded(const MetaValue& value) const;
};
