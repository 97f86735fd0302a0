#pragma once
// The IPTC-IIM application record (record 2), keyed by dataset number in
// decimal ("25"). ReadRawData parses a block of IIM records; asRawData gives
// the datasets back as records, one per value.
#include "metadata/TiffDataCoreClass.h"

#include <QStringList>

class IPTCDataObject : public TiffDataCoreClass {
public:
    // Text setters (dataset in brackets): the text becomes the value; an
    // empty text removes the value of a present dataset and is stored as an
    // empty value on an absent one. Stored unconverted.
    void setObjectName(const MetaValue& text) { UpdateValue(5, text); }
    void setPriority(const MetaValue& text) { UpdateValue(10, text); }
    void setCategory(const MetaValue& text) { UpdateValue(15, text); }
    void setSpecialInstructions(const MetaValue& text) { UpdateValue(40, text); }
    void setCreatedDate(const MetaValue& text) { UpdateValue(55, text); }
    void setByline(const MetaValue& text) { UpdateValue(80, text); }
    void setBylineTitle(const MetaValue& text) { UpdateValue(85, text); }
    void setCity(const MetaValue& text) { UpdateValue(90, text); }
    void setProvinceState(const MetaValue& text) { UpdateValue(95, text); }
    void setCountryName(const MetaValue& text) { UpdateValue(101, text); }
    void setOriginalTransmissionReference(const MetaValue& text) { UpdateValue(103, text); }
    void setHeadline(const MetaValue& text) { UpdateValue(105, text); }
    void setCredit(const MetaValue& text) { UpdateValue(110, text); }
    void setSource(const MetaValue& text) { UpdateValue(115, text); }
    void setCaption(const MetaValue& text) { UpdateValue(120, text); }
    void setCaptionWriter(const MetaValue& text) { UpdateValue(122, text); }
    void setUniqueDocumentID(const MetaValue& text) { UpdateValue(187, text); }
    // The list becomes the dataset's values, replacing any earlier list.
    void setKeywords(const MetaValueList& texts) { replaceList(25, texts); }
    void setSupplimentalCategories(const MetaValueList& texts) { replaceList(20, texts); }

    void UpdateValue(int dataset, const MetaValue& text);

protected:
    void ProcessRawData(const QByteArray& block) override;
    QByteArray GetDataAsRawData() override;
    QString handleStringValue(const QString& tag, const MetaValue& value) override { return plainText(value); }

private:
    void replaceList(int dataset, const MetaValueList& texts);
};
