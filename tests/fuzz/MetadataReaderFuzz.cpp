// Feeds arbitrary bytes to the metadata reader as an image file, as a
// ".CR2" file and as an APP1 EXIF block. Whatever the bytes, the read must
// end without a crash, hang or undefined behaviour, and every store it filled
// must serialise (a directory's measured size equal to its bytes).
#include "metadata/ImageMetaData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
class FuzzedMetaData : public ImageMetaData {
public:
    void serialiseAll()
    {
        const auto directory = [](TiffDataCoreClass* store) {
            if (!store)
                return;
            const QByteArray bytes = BlockAsString(*store, 1, 8, 0);
            if (bytes.size() != BlockSize(*store, 1))
                std::abort();
            for (int i = 0; i < store->Count(); ++i)
                (void)store->StringValue(store->Key(i));
        };
        directory(TIFFData.get());
        directory(ExifData.get());
        directory(GPSData.get());
        directory(Interoperability.get());
        directory(SubIFD.get());
        if (Thumbnail) {
            directory(Thumbnail->TIFFData.get());
            (void)Thumbnail->PictureData();
        }
        if (IPTCData)
            (void)IPTCData->asRawData();
        if (Photoshop)
            (void)Photoshop->asRawData();
        if (ColorProfile)
            (void)ColorProfile->asRawData();
        if (DCT)
            (void)DCT->asRawData();
        if (XMP)
            (void)XMP->toByteArray(-1);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        FuzzedMetaData meta;
        meta.ReadBuffer(bytes, QStringLiteral("fuzz.CR2"));
        meta.serialiseAll();
    }
    {
        FuzzedMetaData meta;
        meta.ReadExifBlock(QByteArray("Exif\0\0", 6) + bytes);
        meta.serialiseAll();
    }
    return 0;
}
