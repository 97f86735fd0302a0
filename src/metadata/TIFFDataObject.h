#pragma once
// The tag store of one TIFF image file directory (main, thumbnail or
// sub-directory), with the typed properties the reader and writer use.
#include "metadata/TiffDataCoreClass.h"

class TIFFDataObject : public TiffDataCoreClass {
public:
    TIFFDataObject() { TagType(QString()); }

    // Getters: the tag's first value, or the default when absent.
    QString DNGVersion() const;            // "C612", ""
    double NewSubFileType() const;         // "00FE", 0
    double ImageWidth() const;             // "0100", 0
    double ImageLength() const;            // "0101", 0
    int ResolutionUnit() const;            // "0128", 0
    RationalPtr XResolution() const;       // "011A", n/1 for a plain number, 1/1 when absent
    int BitsPerSample() const;             // "0102", 0
    int PhotometricInterpretation() const; // "0106", 0
    int Orientation() const;               // "0112", 0
    double JPEGInterchangeFormat() const;       // "0201", 0
    double JPEGInterchangeFormatLength() const; // "0202", 0

    // Text setters. DocumentName and Description replace value 1; Artist
    // removes value 1 for nil; Copyright and Software remove value 1 for an
    // empty text on a present tag. Software is relabelled ASCII (bytes kept).
    void setDocumentName(const MetaValue& text);
    void setDescription(const MetaValue& text);
    void setArtist(const MetaValue& text);
    void setCopyright(const MetaValue& text);
    void setSoftware(const MetaValue& text);

    // Number setters: the value becomes value 1; Orientation 0 removes the tag.
    void setCompression(int value);
    void setOrientation(int value);
    void setResolutionUnit(int value);
    void setXResolution(const RationalPtr& value);
    void setYResolution(const RationalPtr& value);
    void setJPEGInterchangeFormat(double value);
    void setJPEGInterchangeFormatLength(double value);

protected:
    QString handleStringValue(const QString& tag, const MetaValue& value) override;
    QString ReturnTagName(const QString& tag) override;
    int ReturnTagType(const QString& tag) override;

private:
    MetaValue firstValue(const QString& tag, const MetaValue& fallback) const;
    void replaceFirst(const QString& tag, const MetaValue& value);
    void setNumber(const QString& tag, const MetaValue& value, bool blank);
};
