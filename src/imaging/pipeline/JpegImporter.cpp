#include "imaging/pipeline/JpegImporter.h"

void JpegImporter::takeHeader(const JpegDecoder::Result& result)
{
    m_status = result.status;
    m_error = result.errorText;
    ColorSpace = result.colorSpace;
    StoredWidth = result.storedWidth;
    StoredHeight = result.storedHeight;
    FileSize = result.fileSize;
    CMYK = result.components == 4;
    if (ReadProfileData)
        ProfileData = result.iccProfile;
    if (ReadExifData)
        ExifData = result.exif;
}

bool JpegImporter::Import()
{
    JpegDecoder::Request request;
    request.output = Mode == kModeRawSamples ? JpegDecoder::Output::RawSamples : JpegDecoder::Output::Picture;
    request.scaleDenominator = ScaleFactor;
    request.readMarkers = ReadProfileData || ReadExifData;
    request.allowDamaged = AllowDamaged;
    request.headerOnlyForFourComponents = HeaderOnlyForCMYK;
    request.keepRowsFrom = KeepRowsFrom;
    request.keepRowsTo = KeepRowsTo;
    JpegDecoder::Result result = JpegDecoder::decodeFile(File, request);
    takeHeader(result);
    WarningMessage = result.warning;
    Damaged = result.damaged;
    if (!result.ok())
        return false;
    Width = result.width;
    Height = result.height;
    if (Mode == kModeRawSamples) {
        PictureData = result.raw;
        return !PictureData.isEmpty();
    }
    Picture = result.picture;
    return !Picture.isNull();
}

bool JpegImporter::ReadHeader()
{
    JpegDecoder::Request request;
    request.output = JpegDecoder::Output::HeaderOnly;
    request.readMarkers = ReadProfileData || ReadExifData;
    const JpegDecoder::Result result = JpegDecoder::decodeFile(File, request);
    takeHeader(result);
    if (!result.ok())
        return false;
    Width = result.storedWidth;
    Height = result.storedHeight;
    return true;
}
