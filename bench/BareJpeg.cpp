#include "BareJpeg.h"

#include "app/PictureMemory.h"

#include <QFile>

void BareJpeg::decode(const QString& path, std::vector<unsigned char>& pixels, int denominator, J_COLOR_SPACE space)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(denominator);
    cinfo.out_color_space = space;
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t(cinfo.output_width) * size_t(cinfo.output_components);
    pixels.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + size_t(cinfo.output_scanline) * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

void BareJpeg::decode(const QString& path, int denominator, J_COLOR_SPACE space)
{
    std::vector<unsigned char> pixels;
    decode(path, pixels, denominator, space);
}

namespace {
// A decompressor reading the whole file from memory; the header read.
struct Reader {
    QByteArray bytes;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    bool open = false;

    explicit Reader(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        bytes = file.readAll();
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
        jpeg_read_header(&cinfo, TRUE);
        open = true;
    }
    ~Reader()
    {
        if (open)
            jpeg_destroy_decompress(&cinfo);
    }
};
} // namespace

QImage BareJpeg::decodePicture(const QString& path, int denominator)
{
    Reader reader(path);
    if (!reader.open)
        return QImage();
    jpeg_decompress_struct& cinfo = reader.cinfo;
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(denominator);
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    QImage picture = PictureMemory::newZeroedPicture(int(cinfo.output_width), int(cinfo.output_height),
                                                     QImage::Format_RGB32);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = picture.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    return picture;
}

QSize BareJpeg::storedSize(const QString& path)
{
    Reader reader(path);
    if (!reader.open)
        return QSize();
    return QSize(int(reader.cinfo.image_width), int(reader.cinfo.image_height));
}
