#pragma once
// ImageMetaData with its reader's own routines open to the tests.
#include "metadata/ImageMetaData.h"

class ExposedMetaData : public ImageMetaData {
public:
    using ImageMetaData::BlockAsString;
    using ImageMetaData::BlockSize;
    using ImageMetaData::CString;
    using ImageMetaData::ErrorOccured;
    using ImageMetaData::Makernote;
    using ImageMetaData::ProcessXMPData;
    using ImageMetaData::RAWMetaData;
    using ImageMetaData::RAWMetaDataType;
    using ImageMetaData::ReadAsHex;
    using ImageMetaData::ReadBlock;
    using ImageMetaData::ReadDirectIntoMemory;
    using ImageMetaData::ReadPhotoshopBlock;
    using ImageMetaData::TIFFDataOffset;
    using ImageMetaData::writeAsHex;
};

// Collects the diagnostic lines of one test (logging on while it lives).
#include <QStringList>
class LogCapture {
public:
    LogCapture()
    {
        ImageMetaData::setLogSink([this](const QString& line) { lines.append(line); });
        ImageMetaData::setEnableLogging(true);
    }
    ~LogCapture()
    {
        ImageMetaData::setEnableLogging(false);
        ImageMetaData::setLogSink({});
    }
    bool has(const QString& line) const { return lines.contains(line); }
    bool hasStart(const QString& start) const
    {
        for (const QString& line : lines) {
            if (line.startsWith(start))
                return true;
        }
        return false;
    }
    QStringList lines;
};
