#include "output/JpegHeader.h"

#include "app/Exceptions.h"
#include "imaging/pipeline/JpegDecoder.h"

namespace JpegHeaders {

JpegHeader read(const QString& path)
{
    // The decoder's own header read: the page is drawn with the size and
    // colour model the decoder finds, never with another reading of the
    // markers that could disagree with it on an unusual file.
    JpegDecoder::Request request;
    request.output = JpegDecoder::Output::HeaderOnly;
    const JpegDecoder::Result probe = JpegDecoder::decodeFile(path, request);
    if (probe.status == JpegDecoder::Status::CannotRead)
        throw IOException(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + probe.errorText);
    if (!probe.ok())
        throw UnsupportedFormatException(QStringLiteral("Not a JPEG file: ") + path + QStringLiteral(" (")
                                         + probe.errorText + QLatin1Char(')'));
    JpegHeader header;
    header.width = probe.storedWidth;
    header.height = probe.storedHeight;
    header.components = probe.components;
    header.icc = probe.iccProfile;
    return header;
}

} // namespace JpegHeaders
