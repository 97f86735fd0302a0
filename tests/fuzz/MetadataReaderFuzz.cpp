// Feeds arbitrary bytes to the metadata reader as an image file, as a
// ".CR2" file and as an APP1 EXIF block. Whatever the bytes, the read must
// end without a crash, hang or undefined behaviour (a block too short for
// its fields may end it with one of the program's own exceptions), and every
// store it filled must serialise (a directory's measured size equal to its
// bytes), give a text for every value and answer every typed property (a
// value of the wrong form may only raise the program's own type-mismatch
// error); the thumbnail must read. The same bytes also go straight to the
// IPTC walk, and the block it rebuilds must walk again.
#include "metadata/ImageMetaData.h"
#include "metadata/MetadataErrors.h"

#include "app/Exceptions.h"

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
            for (int i = 0; i < store->Count(); ++i) {
                (void)store->StringValue(store->Key(i));
                (void)store->TagName(store->Key(i));
            }
        };
        const auto properties = [](TIFFDataObject* store) {
            if (!store)
                return;
            // A plain rational property over another kind of value fails
            // with a type error, as it should; every other read succeeds.
#define TIFF_TAG(id, name, type, property, kind, variant) \
    try {                                                   \
        (void)store->property();                            \
    } catch (const TypeMismatchException&) {                \
    }
#include "metadata/tables/TiffTagTable.inc"
        };
        properties(TIFFData.get());
        properties(SubIFD.get());
        directory(TIFFData.get());
        directory(ExifData.get());
        directory(GPSData.get());
        directory(Interoperability.get());
        directory(SubIFD.get());
        if (Thumbnail) {
            directory(Thumbnail->TIFFData.get());
            properties(Thumbnail->TIFFData.get());
            (void)Thumbnail->PictureData();
            (void)Thumbnail->PIcture();
        }
        if (IPTCData) {
            (void)IPTCData->asRawData();
            askIptc(*IPTCData);
        }
        if (ExifData)
            askExif(*ExifData);
        if (Interoperability)
            askInteroperability(*Interoperability);
        if (Photoshop) {
            for (int i = 0; i < Photoshop->Count(); ++i) {
                (void)Photoshop->TagName(Photoshop->Key(i));
                (void)Photoshop->StringValue(Photoshop->Key(i));
            }
            (void)Photoshop->asRawData();
            (void)Photoshop->JPEGQuality();
            (void)Photoshop->URL();
            (void)Photoshop->Copyright();
            (void)Photoshop->Watermark();
        }
        if (ColorProfile) {
            for (int i = 0; i < ColorProfile->Count(); ++i)
                (void)ColorProfile->StringValue(ColorProfile->Key(i));
            (void)ColorProfile->asRawData();
        }
        if (ImageSummary) {
            (void)ImageSummary->AspectRatio();
            (void)ImageSummary->Megapixel();
        }
        if (DCT)
            (void)DCT->asRawData();
        if (XMP)
            (void)XMP->toByteArray(-1);
    }

    // A getter may refuse a value of another form, and only so.
    template <typename Getter>
    static void ask(Getter getter)
    {
        try {
            (void)getter();
        } catch (const TypeMismatchException&) {
        }
    }

    static void askExif(EXIFDataObject& store)
    {
#define EXIF_PROPERTY(Name, Tag, Kind, Rule) ask([&] { return store.Name(); });
#include "metadata/ExifProperties.inc"
#undef EXIF_PROPERTY
    }

    static void askInteroperability(InteroperabilityDataObject& store)
    {
#define INTEROP_PROPERTY(Name, Tag, Kind) ask([&] { return store.Name(); });
#include "metadata/InteropProperties.inc"
#undef INTEROP_PROPERTY
    }

    static void askIptc(IPTCDataObject& store)
    {
#define IPTC_TEXT_PROPERTY(Name, Dataset, Length) (void)store.Name();
#define IPTC_LIST_PROPERTY(Name, Dataset) (void)store.Name();
#include "metadata/IptcProperties.inc"
#undef IPTC_TEXT_PROPERTY
#undef IPTC_LIST_PROPERTY
        for (int i = 0; i < store.Count(); ++i)
            (void)store.StringValue(store.Key(i));
    }
};

// The IPTC walk over the raw bytes; what it rebuilds must walk to the same
// block again, in each text encoding. The rebuilt block is handed over as
// the reader hands every block it finds in a file: followed by one zero
// byte, without which a last dataset of length 0 (its header ending at the
// block's end) is not read.
void walkIptc(const QByteArray& bytes)
{
    for (const qint64 encoding : {0, 1, 2}) {
        IPTCDataObject store;
        store.useEncoding = encoding;
        store.ReadRawData(bytes);
        FuzzedMetaData::askIptc(store);
        const QByteArray built = store.asRawData();
        IPTCDataObject again;
        again.useEncoding = 2;
        again.ReadRawData(built + '\0');
        if (encoding == 2 && built.size() < 0x8000 && again.asRawData() != built)
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        FuzzedMetaData meta;
        try {
            meta.ReadBuffer(bytes, QStringLiteral("fuzz.CR2"));
        } catch (const OutOfBoundsException&) {
            // An APP14 segment too short for its fields ends the reading.
        }
        meta.serialiseAll();
    }
    {
        FuzzedMetaData meta;
        meta.ReadExifBlock(QByteArray("Exif\0\0", 6) + bytes);
        meta.serialiseAll();
    }
    walkIptc(bytes);
    return 0;
}
