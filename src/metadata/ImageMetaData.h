#pragma once
// Everything the metadata reader learns about one image file (JPEG; TIFF,
// Canon CR2 and Adobe DNG; PNG; Photoshop): one tag store per block found,
// the image summary, the raw segments kept undecoded, the last error, and on
// request a byte copy of the file's metadata region. Make one, call ReadFile
// once, read the fields. A null block field means no block of that kind.
#include "metadata/BlockRecords.h"
#include "metadata/ColorProfileObject.h"
#include "metadata/ExifStores.h"
#include "metadata/IPTCDataObject.h"
#include "metadata/PhotoshopDataObject.h"
#include "metadata/TIFFDataObject.h"
#include "metadata/ThumbnailHolder.h"
#include "metadata/TiffDataCoreClass.h"

#include <QDomDocument>
#include <QList>
#include <QMap>
#include <QSet>
#include <functional>
#include <memory>

class ByteCursor;

class ImageMetaData : public TiffDataCoreClass {
public:
    ImageMetaData();
    ~ImageMetaData() override;

    std::shared_ptr<ColorProfileObject> ColorProfile;
    std::shared_ptr<DCTProfileObject> DCT;
    bool Error = false; // never set by the reader
    qint64 ErrorID = 0;
    QString ErrorMessage;
    std::shared_ptr<EXIFDataObject> ExifData;
    std::shared_ptr<GPSDataObject> GPSData;
    std::shared_ptr<ImageSummaryObject> ImageSummary;
    std::shared_ptr<InteroperabilityDataObject> Interoperability;
    std::shared_ptr<IPTCDataObject> IPTCData;
    std::shared_ptr<JFIFDataObject> JFIFData;
    QString JPEGComment;
    QString MyFile;
    QList<QByteArray> OtherMarker;
    std::shared_ptr<PhotoshopDataObject> Photoshop;
    std::shared_ptr<TIFFDataObject> SubIFD;
    std::shared_ptr<ThumbnailHolder> Thumbnail;
    std::shared_ptr<TIFFDataObject> TIFFData;
    double TIFFHeaderOffSet = 0;
    double timeTaken = 0;
    std::shared_ptr<QDomDocument> XMP;

    // The Error notification: called with the code and the message.
    std::function<void(qint64 code, const QString& message)> onError;
    // Called for every directory entry put into a tag store, with the store,
    // the key, the entry's own field type and its values. A store merges the
    // entries of a tag that occurs twice (the values of both, the type of the
    // later one); a reader that needs one entry whole takes it here.
    std::function<void(const TiffDataCoreClass& store, const QString& key, int type, const MetaValueList& values)>
        onDirectoryEntry;

    // The class-wide switch of the diagnostic log "ImageMetaData.log" on the
    // desktop; off at start.
    static bool EnableLogging();
    static void setEnableLogging(bool on);
    // Sends the log lines somewhere else than the desktop file (the
    // metadata-log tool prints them); an empty function restores the file.
    static void setLogSink(std::function<void(const QString&)> sink);
    // Appends one line while logging is on.
    static void AppendToStringResult(const QString& text);

    // Reads every metadata block of the file. Errors go through ErrorOccured
    // (0 unreadable, 1 empty, 2 non-standard TIFF header).
    void ReadFile(const QString& file, bool stopAfterTIFF = false);
    // The same walk over bytes in memory; `name` stands for the file name
    // (its ".CR2" ending is looked at).
    void ReadBuffer(const QByteArray& bytes, const QString& name = QString(), bool stopAfterTIFF = false);
    // Reads the TIFF structure of an APP1 EXIF block ("Exif\0\0" then the
    // TIFF header) as the walk reads a JPEG's; false when the block has no
    // such header.
    bool ReadExifBlock(const QByteArray& exifBlock);
    // Why the last read stopped short in a TIFF structure, in words ("the
    // first image directory claims 32767 entries where there is room for
    // 3", "no TIFF header"); empty when nothing stopped it.
    QString directoryStop() const;

    // Copies the file's metadata region byte for byte (JPEG APPn and COM
    // segments, a TIFF's head before its strips, a Photoshop file's image
    // resources).
    void PreserveData(const QString& file);
    bool PreservedData() const { return !RAWMetaData.isEmpty(); }
    // Puts the preserved region in place of the same region of a file of the
    // same kind (rewritten whole through a temporary file).
    void RestoreData(const QString& file);
    // Writes the object's blocks into a JPEG file: an existing one keeps its
    // image data, a new one gets `imageData` after the metadata. `kind` is
    // the kind of a new file: 0 unknown, 1 JPEG, 2 TIFF, 3 Photoshop.
    void WriteTo(const QString& file, int kind, const QByteArray& imageData);

    // A date from an Exif date text (as stringToDate).
    static QDateTime StringToDate(const QString& text) { return stringToDate(text); }

    // The deepest nesting of directories and resource blocks one read follows.
    static constexpr int kNestingLimit = 8;
    // Packets larger than this are not parsed.
    static constexpr qint64 kXmpLimit = 16 * 1024 * 1024;

protected:
    void ErrorOccured(qint64 code, const QString& message);

    // Stream helpers.
    static QString ReadAsHex(ByteCursor& stream, int count);
    static QByteArray CString(ByteCursor& stream);
    // n + 1 bytes, zero-filled, the first n (or what the stream still holds)
    // read from the stream.
    static QByteArray ReadDirectIntoMemory(ByteCursor& stream, qint64 n);

    // The directory reader: true when the caller must stop reading the file.
    bool ReadBlock(ByteCursor& stream, int blockType);
    void ReadPhotoshopBlock(ByteCursor& stream, double end);
    void ProcessXMPData(const QByteArray& xmpText);

    // The directory serialiser (always big-endian).
    static QByteArray BlockAsString(TiffDataCoreClass& store, int kind, qint64 offset, qint64 nextOffset);
    static qint64 BlockSize(TiffDataCoreClass& store, int kind);
    static QByteArray writeAsHex(const QString& text);

    std::shared_ptr<MakerNoteObject> Makernote;
    QByteArray RAWMetaData;
    int RAWMetaDataType = 0;
    double TIFFDataOffset = 0;
    double TIFFHeaderFinished = 0;

private:
    struct ReadState;
    void walk(ByteCursor& stream, const QString& name, bool stopAfterTIFF);
    enum class Step { Continue, EndWalk, Return };
    Step readTiffHeader(ByteCursor& stream, const QString& tag, const QString& name, bool stopAfterTIFF);
    void readPng(ByteCursor& stream);
    void readPhotoshopFile(ByteCursor& stream);
    void tiffSummary(const QString& name);
    Step jpegSegment(ByteCursor& stream, QString& tag);
    void readApp0(ByteCursor& stream, QString& tag);
    void readApp1(ByteCursor& stream, QString& tag);
    void readApp13(ByteCursor& stream, const QString& tag);
    void readApp14(ByteCursor& stream);
    void readOtherApp(ByteCursor& stream, const QString& tag);
    void readFrame(ByteCursor& stream);
    void readComment(ByteCursor& stream);
    void addIccChunk(const QString& tag, const QByteArray& data);
    void endStep(const QString& lastTag, qint64 started);
    void walkProperties(const QDomNode& rdf, int packetEncoding, bool log);
    bool chargeBudget(qint64 bytes);

    std::unique_ptr<ReadState> m_read;
};
