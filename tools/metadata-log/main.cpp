// Prints what the metadata reader meets in one image file: the diagnostic
// lines of one read with logging on, then a short summary of what it found.
#include "app/Exceptions.h"
#include "metadata/ImageMetaData.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Why `file` cannot be read as an image file, or empty: what is there
// decides the words, so a device or a folder is not reported as missing.
QString unreadableBecause(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return QStringLiteral("No such file: ") + file;
    if (!info.exists())
        return QStringLiteral("A link to nothing: ") + file + QStringLiteral(" points to ") + info.symLinkTarget()
               + QStringLiteral(", which does not exist");
    if (info.isDir())
        return QStringLiteral("Not a file but a folder: ") + file;
    if (!info.isFile())
        return QStringLiteral("Not a regular file (a device, pipe or socket), so it is not read as an image: ") + file;
    QFile opened(file);
    if (!opened.open(QIODevice::ReadOnly))
        return QStringLiteral("The file cannot be opened: ") + file + QStringLiteral(" (") + opened.errorString()
               + QLatin1Char(')');
    return QString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() != 2) {
        err << "Usage: folvane-metadata-log FILE\n";
        return 2;
    }
    const QString file = arguments.at(1);
    if (const QString refusal = unreadableBecause(file); !refusal.isEmpty()) {
        err << refusal << "\n";
        return 1;
    }
    ImageMetaData::setLogSink([&out](const QString& line) { out << line << "\n"; });
    ImageMetaData::setEnableLogging(true);
    ImageMetaData meta;
    QString failure;
    try {
        meta.ReadFile(file, false);
    } catch (const FolvaneException& error) {
        // A block too short for its fields ends the reading; what was read
        // before it is still shown.
        failure = error.kind() + QStringLiteral(": ") + error.message();
    }
    ImageMetaData::setEnableLogging(false);

    out << "--\n";
    if (meta.ImageSummary) {
        const ImageSummaryObject& s = *meta.ImageSummary;
        out << "Format: " << s.FileFormat << "\nSize: " << s.Width << " x " << s.Height << " (" << s.AspectRatio()
            << ", " << s.Megapixel() << " MP)\nDepth: " << s.Depth << "\nDPI: " << s.DPI
            << "\nColour space: " << s.ColorSpace << "\n";
    }
    if (meta.TIFFData) {
        TIFFDataObject& tiff = *meta.TIFFData;
        for (const QString& tag : {QStringLiteral("010F"), QStringLiteral("0110"), QStringLiteral("0131"),
                                   QStringLiteral("0132"), QStringLiteral("C612"), QStringLiteral("9C9B")}) {
            if (tiff.ValueCount(tag))
                out << tiff.TagName(tag) << ": " << tiff.StringValue(tag) << "\n";
        }
    }
    out << "Orientation: " << (meta.TIFFData ? meta.TIFFData->Orientation() : 0) << "\n";
    out << "Profile: "
        << (meta.ColorProfile ? meta.ColorProfile->ColorSpace + QStringLiteral(", ") + meta.ColorProfile->Stored
                                    + QStringLiteral(", %1 bytes").arg(meta.ColorProfile->RawData.size())
                              : QStringLiteral("none"))
        << "\n";
    if (meta.ColorProfile && !meta.ColorProfile->ColorSpace.isEmpty()) {
        ColorProfileObject& icc = *meta.ColorProfile;
        out << "Profile description: " << icc.StringValue(QStringLiteral("desc")) << "\nProfile class: " << icc.ProfileDevice
            << "\nProfile version: " << icc.ProfileVersion << "\n";
    }
    if (meta.JFIFData)
        out << "JFIF: version " << meta.JFIFData->Version << ", " << meta.JFIFData->Xdensity << " x "
            << meta.JFIFData->Ydensity << " " << meta.JFIFData->unitsText() << "\n";
    if (meta.DCT)
        out << "APP14: " << meta.DCT->Kind << " version " << meta.DCT->Version << ", transform "
            << meta.DCT->ColorTransformationCode << "\n";
    if (meta.Photoshop) {
        PhotoshopDataObject& resources = *meta.Photoshop;
        for (int i = 0; i < resources.Count(); ++i)
            out << "Photoshop " << resources.Key(i) << " " << resources.TagName(resources.Key(i)) << ": "
                << resources.StringValue(resources.Key(i)) << "\n";
    }
    if (meta.Thumbnail) {
        const QByteArray bytes = meta.Thumbnail->PictureData();
        const QImage picture = meta.Thumbnail->PIcture();
        out << "Thumbnail: " << bytes.size() << " bytes, "
            << (picture.isNull() ? QStringLiteral("not a picture")
                                 : QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()))
            << (meta.Thumbnail->PhotoShop4Thumbnail ? " (Photoshop 4, red and blue exchanged)" : "") << "\n";
    }
    if (meta.ExifData && meta.ExifData->ValueCount(QStringLiteral("9003")))
        out << "Taken: " << meta.ExifData->Value(QStringLiteral("9003"), 1).toString() << "\n";
    if (meta.ErrorID || !meta.ErrorMessage.isEmpty())
        out << "Error " << meta.ErrorID << ": " << meta.ErrorMessage << "\n";
    if (!failure.isEmpty()) {
        out << "Reading stopped: " << failure << "\n";
        return 1;
    }
    return 0;
}
