#include "JpegFixtures.h"

#include "imaging/pipeline/ResourceProfiles.h"

#include <QFile>
#include <QPainter>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <lcms2.h>

namespace {
void throwingErrorExit(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    throw std::runtime_error(text);
}

QByteArray encode(int width, int height, int components, J_COLOR_SPACE space, const std::vector<uchar>& samples,
                  int quality, bool cameraLike = false, bool progressive = false)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    err.error_exit = throwingErrorExit;
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    if (cameraLike && cinfo.num_components == 3) {
        cinfo.comp_info[0].h_samp_factor = 2;
        cinfo.comp_info[0].v_samp_factor = 2;
    }
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(cinfo.next_scanline) * size_t(width) * size_t(components));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

QByteArray segment(int marker, const QByteArray& payload)
{
    QByteArray out;
    const int length = int(payload.size()) + 2;
    out.append(char(0xFF)).append(char(marker)).append(char(length >> 8)).append(char(length & 0xFF));
    out.append(payload);
    return out;
}

QByteArray saveProfile(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), 0);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

int inkModelSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void*)
{
    // in: C, M, Y, K (0..65535). Out: Lab of the plain ink model.
    const double k = 1.0 - in[3] / 65535.0;
    const double rgb[3] = {(1.0 - in[0] / 65535.0) * k, (1.0 - in[1] / 65535.0) * k, (1.0 - in[2] / 65535.0) * k};
    static cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    static cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    static cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0);
    cmsCIELab value;
    cmsDoTransform(toLab, rgb, &value, 1);
    cmsFloat2LabEncoded(out, &value);
    return TRUE;
}
} // namespace

QByteArray JpegFixtures::encodeRgb(const QImage& picture, int quality)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<uchar> samples(size_t(rgb.width()) * size_t(rgb.height()) * 3);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(samples.data() + size_t(y) * size_t(rgb.width()) * 3, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    return encode(rgb.width(), rgb.height(), 3, JCS_RGB, samples, quality);
}

QByteArray JpegFixtures::encodeCamera(const QImage& picture, bool progressive)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<uchar> samples(size_t(rgb.width()) * size_t(rgb.height()) * 3);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(samples.data() + size_t(y) * size_t(rgb.width()) * 3, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    return encode(rgb.width(), rgb.height(), 3, JCS_RGB, samples, 92, true, progressive);
}

QByteArray JpegFixtures::encodeCmyk(const QByteArray& cmyk, int width, int height)
{
    std::vector<uchar> samples(size_t(cmyk.size()));
    for (qsizetype i = 0; i < cmyk.size(); ++i)
        samples[size_t(i)] = uchar(255 - uchar(cmyk[i]));
    return encode(width, height, 4, JCS_CMYK, samples, 100);
}

QByteArray JpegFixtures::encodeGrey(const QImage& grey8)
{
    std::vector<uchar> samples(size_t(grey8.width()) * size_t(grey8.height()));
    for (int y = 0; y < grey8.height(); ++y)
        std::memcpy(samples.data() + size_t(y) * size_t(grey8.width()), grey8.constScanLine(y), size_t(grey8.width()));
    return encode(grey8.width(), grey8.height(), 1, JCS_GRAYSCALE, samples, 100);
}

QByteArray JpegFixtures::exifBlock(int orientation, bool bigEndian)
{
    QByteArray tiff;
    const auto u16 = [&](int v) {
        if (bigEndian)
            tiff.append(char(v >> 8)).append(char(v & 0xFF));
        else
            tiff.append(char(v & 0xFF)).append(char(v >> 8));
    };
    const auto u32 = [&](quint32 v) {
        if (bigEndian) {
            u16(int(v >> 16));
            u16(int(v & 0xFFFF));
        } else {
            u16(int(v & 0xFFFF));
            u16(int(v >> 16));
        }
    };
    tiff.append(bigEndian ? "MM" : "II");
    u16(42);
    u32(8);
    // IFD0: an unrelated tag first, then the orientation.
    u16(orientation ? 2 : 1);
    u16(0x010F); // Make, ASCII, 4 bytes inline
    u16(2);
    u32(4);
    tiff.append("Cam", 4);
    if (orientation) {
        u16(0x0112);
        u16(3);
        u32(1);
        u16(orientation);
        u16(0);
    }
    u32(0);
    return QByteArray("Exif\0\0", 6) + tiff;
}

QByteArray JpegFixtures::withMarkers(const QByteArray& jpeg, const QByteArray& exif, const QByteArray& icc, int chunkSize)
{
    QByteArray segments;
    if (!exif.isEmpty())
        segments += segment(0xE1, exif);
    if (!icc.isEmpty()) {
        const int count = int((icc.size() + chunkSize - 1) / chunkSize);
        for (int i = 0; i < count; ++i) {
            QByteArray payload("ICC_PROFILE\0", 12);
            payload.append(char(i + 1)).append(char(count));
            payload.append(icc.mid(qsizetype(i) * chunkSize, chunkSize));
            segments += segment(0xE2, payload);
        }
    }
    return jpeg.left(2) + segments + jpeg.mid(2);
}

QByteArray JpegFixtures::srgbProfileBytes()
{
    QFile file(ResourceProfiles::defaultSrgbPath());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray JpegFixtures::adobeProfileBytes()
{
    QFile file(ResourceProfiles::defaultAdobeRgbPath());
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray JpegFixtures::greyProfileBytes()
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    cmsFreeToneCurve(gamma);
    return saveProfile(profile);
}

QByteArray JpegFixtures::cmykProfileBytes()
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    cmsStageSampleCLut16bit(clut, inkModelSampler, nullptr, 0);
    // lutAtoBType wants A curves, the grid and B curves.
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    cmsPipelineInsertStage(pipeline, cmsAT_END, clut);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsWriteTag(profile, cmsSigAToB0Tag, pipeline);
    cmsPipelineFree(pipeline);
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Test ink model");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    return saveProfile(profile);
}

QColor JpegFixtures::convert(const QColor& color, const QByteArray& fromProfile, const QByteArray& toProfile)
{
    cmsHPROFILE from = cmsOpenProfileFromMem(fromProfile.constData(), cmsUInt32Number(fromProfile.size()));
    cmsHPROFILE to = cmsOpenProfileFromMem(toProfile.constData(), cmsUInt32Number(toProfile.size()));
    cmsHTRANSFORM transform = cmsCreateTransform(from, TYPE_RGB_8, to, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    const uchar in[3] = {uchar(color.red()), uchar(color.green()), uchar(color.blue())};
    uchar out[3] = {};
    cmsDoTransform(transform, in, out, 1);
    cmsDeleteTransform(transform);
    cmsCloseProfile(from);
    cmsCloseProfile(to);
    return QColor(out[0], out[1], out[2]);
}

QImage JpegFixtures::flat(int width, int height, const QColor& color)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

QImage JpegFixtures::quadrants(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(255, 0, 0));
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(0, 255, 0));
    painter.fillRect(0, height / 2, width / 2, height - height / 2, QColor(0, 0, 255));
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(255, 255, 0));
    return picture;
}

QImage JpegFixtures::storedForOrientation(const QImage& upright, int orientation)
{
    const int w = upright.width();
    const int h = upright.height();
    const bool sideways = orientation >= 5 && orientation <= 8;
    QImage stored(sideways ? h : w, sideways ? w : h, QImage::Format_RGB32);
    // For every stored pixel (x, y): the upright pixel the tag moves it to.
    for (int y = 0; y < stored.height(); ++y) {
        for (int x = 0; x < stored.width(); ++x) {
            const int sw = stored.width();
            const int sh = stored.height();
            QPoint to(x, y);
            switch (orientation) {
            case 2: to = QPoint(sw - 1 - x, y); break;
            case 3: to = QPoint(sw - 1 - x, sh - 1 - y); break;
            case 4: to = QPoint(x, sh - 1 - y); break;
            case 5: to = QPoint(y, x); break;
            case 6: to = QPoint(sh - 1 - y, x); break;
            case 7: to = QPoint(sh - 1 - y, sw - 1 - x); break;
            case 8: to = QPoint(y, sw - 1 - x); break;
            default: break;
            }
            stored.setPixel(x, y, upright.pixel(to));
        }
    }
    return stored;
}

QByteArray JpegFixtures::orientedJpeg(const QImage& upright, int orientation, const QByteArray& icc)
{
    return withMarkers(encodeRgb(storedForOrientation(upright, orientation)), exifBlock(orientation), icc);
}

bool JpegFixtures::writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

JpegFixtures::JpegFacts JpegFixtures::readFacts(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    err.error_exit = throwingErrorExit;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
    jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    JpegFacts facts;
    facts.width = int(cinfo.image_width);
    facts.height = int(cinfo.image_height);
    facts.densityUnit = cinfo.density_unit;
    facts.xDensity = cinfo.X_density;
    facts.yDensity = cinfo.Y_density;
    JOCTET* icc = nullptr;
    unsigned int length = 0;
    if (jpeg_read_icc_profile(&cinfo, &icc, &length)) {
        facts.icc = QByteArray(reinterpret_cast<const char*>(icc), int(length));
        std::free(icc);
    }
    if (cinfo.quant_tbl_ptrs[0])
        for (int i = 0; i < 64; ++i)
            facts.lumaQuantTable.append(char(qMin<int>(255, cinfo.quant_tbl_ptrs[0]->quantval[i])));
    jpeg_destroy_decompress(&cinfo);
    return facts;
}

QByteArray JpegFixtures::lumaQuantTableFor(int quality)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    cinfo.in_color_space = JCS_RGB;
    cinfo.input_components = 3;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    QByteArray table;
    for (int i = 0; i < 64; ++i)
        table.append(char(qMin<int>(255, cinfo.quant_tbl_ptrs[0]->quantval[i])));
    jpeg_destroy_compress(&cinfo);
    return table;
}

int JpegFixtures::channelDistance(QRgb a, QRgb b)
{
    return qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
}
