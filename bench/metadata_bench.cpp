// The metadata read of camera-like JPEGs (JFIF, an EXIF block with a
// thumbnail, an XMP packet, a 3 KB ICC profile in APP2, Photoshop IPTC, then
// the frame and a scan, 6 MB in all) against reading the same files'
// bytes once, in the same run. Target: the metadata read takes at most half
// the time of the plain read.
#include "metadata/ImageMetaData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

namespace {
QByteArray be16(quint32 v) { return QByteArray(1, char(v >> 8)) + QByteArray(1, char(v & 0xFF)); }
QByteArray be32(quint32 v) { return be16(v >> 16) + be16(v & 0xFFFF); }
QByteArray segment(quint8 marker, const QByteArray& payload)
{
    return QByteArray(1, char(0xFF)) + QByteArray(1, char(marker)) + be16(quint32(payload.size() + 2)) + payload;
}

// A little-endian EXIF block: IFD0 (make, model, orientation, resolution,
// EXIF pointer), the EXIF directory (dates, exposure), IFD1 and a thumbnail.
QByteArray exifBlock(int orientation)
{
    const auto le16 = [](quint32 v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8)); };
    const auto le32 = [&le16](quint32 v) { return le16(v & 0xFFFF) + le16(v >> 16); };
    QByteArray tiff = QByteArray("II") + le16(42) + le32(8);
    const auto entry = [&](quint16 tag, quint16 type, quint32 count, const QByteArray& field) {
        return le16(tag) + le16(type) + le32(count) + field.leftJustified(4, '\0');
    };
    // IFD0 at 8: 6 entries, then its values.
    const quint32 ifd0Values = 8 + 2 + 6 * 12 + 4;
    const QByteArray make("Folvane Camera Co.\0", 19), model("FC-1 Mark II\0", 13);
    const quint32 makeAt = ifd0Values, modelAt = makeAt + 20, resAt = modelAt + 14, exifAt = resAt + 8;
    tiff += le16(6) + entry(0x010F, 2, 19, le32(makeAt)) + entry(0x0110, 2, 13, le32(modelAt))
        + entry(0x0112, 3, 1, le16(quint32(orientation))) + entry(0x011A, 5, 1, le32(resAt))
        + entry(0x0128, 3, 1, le16(2)) + entry(0x8769, 4, 1, le32(exifAt));
    const quint32 thumbDirAt = exifAt + 2 + 4 * 12 + 4 + 40;
    tiff += le32(thumbDirAt);
    tiff += make + QByteArray(1, '\0') + model + QByteArray(1, '\0') + le32(300) + le32(1);
    const quint32 dateAt = exifAt + 2 + 4 * 12 + 4;
    tiff += le16(4) + entry(0x9003, 2, 20, le32(dateAt)) + entry(0x9004, 2, 20, le32(dateAt + 20))
        + entry(0x8827, 3, 1, le16(400)) + entry(0xA002, 4, 1, le32(6000)) + le32(0);
    tiff += QByteArray("2024:06:01 12:00:00\0", 20) + QByteArray("2024:06:01 12:00:00\0", 20);
    const QByteArray thumbnail = QByteArray("\xFF\xD8", 2) + QByteArray(8000, 't') + QByteArray("\xFF\xD9", 2);
    const quint32 thumbAt = thumbDirAt + 2 + 2 * 12 + 4;
    tiff += le16(2) + entry(0x0201, 4, 1, le32(thumbAt)) + entry(0x0202, 4, 1, le32(quint32(thumbnail.size()))) + le32(0);
    tiff += thumbnail;
    return QByteArray("Exif\0\0", 6) + tiff;
}

QByteArray iccProfile()
{
    QByteArray profile(3144, '\0');
    profile.replace(0, 4, be32(3144));
    profile.replace(16, 4, "RGB ");
    profile.replace(20, 4, "XYZ ");
    profile.replace(36, 4, "acsp");
    profile.replace(128, 4, be32(0));
    return profile;
}

QByteArray cameraJpeg(int orientation, int kilobytes, QRandomGenerator& random)
{
    const QByteArray xmp = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
                           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:xap=\"http://ns.adobe.com/xap/1.0/\">"
                           "<dc:creator><rdf:Seq><rdf:li>A Photographer</rdf:li></rdf:Seq></dc:creator>"
                           "<xap:CreatorTool>FC-1 Firmware 1.0</xap:CreatorTool></rdf:Description></rdf:RDF>"
                           "</x:xmpmeta><?xpacket end=\"w\"?>";
    QByteArray file("\xFF\xD8", 2);
    file += segment(0xE0, QByteArray("JFIF\0\1\1\1\0\x48\0\x48\0\0", 14));
    file += segment(0xE1, exifBlock(orientation));
    file += segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + xmp);
    file += segment(0xE2, QByteArray("ICC_PROFILE\0\1\1", 14) + iccProfile());
    file += segment(0xED, QByteArray("Photoshop 3.0\0", 14) + QByteArray("8BIM\x04\x04\0\0", 8) + be32(13)
                              + QByteArray("\x1C\x02\x50\0\x07Someone\0", 13));
    file += segment(0xDB, QByteArray(65, '\1'));
    file += segment(0xC0, QByteArray("\x08\x0F\xA0\x17\x70\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 15));
    file += segment(0xDA, QByteArray("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10));
    // The first 64 KB of the scan are random; the rest of the file is
    // extended sparsely (see main), so 500 files of camera size fit a disk.
    QByteArray scan(std::min(kilobytes, 64) * 1024, '\0');
    random.fillRange(reinterpret_cast<quint32*>(scan.data()), scan.size() / 4);
    return file + scan;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    const int kilobytes = argc > 2 ? QByteArray(argv[2]).toInt() : 6 * 1024;
    QTextStream out(stdout);
    QTemporaryDir dir;
    QRandomGenerator random(36);
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        const QString path = dir.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(cameraJpeg(1 + i % 8, kilobytes, random)) < 0)
            return 1;
        if (file.size() < qint64(kilobytes) * 1024 - 2 && !file.resize(qint64(kilobytes) * 1024 - 2))
            return 1;
        file.seek(file.size());
        file.write("\xFF\xD9", 2);
        paths << path;
    }

    // Both passes run twice; the second of each counts (warm file cache).
    qint64 bytesRead = 0, plain = 0, metadata = 0, checksum = 0;
    for (int round = 0; round < 2; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (const QString& path : std::as_const(paths)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                bytesRead += file.readAll().size();
        }
        plain = timer.nsecsElapsed();
        timer.restart();
        for (const QString& path : std::as_const(paths)) {
            ImageMetaData meta;
            meta.ReadFile(path, false);
            checksum += (meta.ImageSummary ? meta.ImageSummary->Width : 0) + (meta.TIFFData ? meta.TIFFData->Orientation() : 0)
                + (meta.ColorProfile ? meta.ColorProfile->ColorSpace.size() : 0);
        }
        metadata = timer.nsecsElapsed();
    }
    const double ratio = double(metadata) / double(plain);
    out << files << " files of " << kilobytes << " KB (" << bytesRead / 2 / (1024 * 1024) << " MB)\n"
        << "read bytes once:  " << plain / 1000000.0 << " ms\n"
        << "metadata read:    " << metadata / 1000000.0 << " ms (summary, orientation, profile; check " << checksum << ")\n"
        << "ratio:            " << ratio << " (target 0.5 at most) " << (ratio <= 0.5 ? "OK" : "TOO SLOW") << "\n";
    return ratio <= 0.5 ? 0 : 1;
}
