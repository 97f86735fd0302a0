// Prints what the metadata reader meets in one image file: the diagnostic
// lines of one read with logging on, then a short summary of what it found.
#include "metadata/ImageMetaData.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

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
    if (!QFileInfo(file).isFile()) {
        err << "No such file: " << file << "\n";
        return 1;
    }
    ImageMetaData::setLogSink([&out](const QString& line) { out << line << "\n"; });
    ImageMetaData::setEnableLogging(true);
    ImageMetaData meta;
    meta.ReadFile(file, false);
    ImageMetaData::setEnableLogging(false);

    out << "--\n";
    if (meta.ImageSummary) {
        const ImageSummaryObject& s = *meta.ImageSummary;
        out << "Format: " << s.FileFormat << "\nSize: " << s.Width << " x " << s.Height << "\nDepth: " << s.Depth
            << "\nDPI: " << s.DPI << "\nColour space: " << s.ColorSpace << "\n";
    }
    out << "Orientation: " << (meta.TIFFData ? meta.TIFFData->Orientation() : 0) << "\n";
    out << "Profile: "
        << (meta.ColorProfile ? meta.ColorProfile->ColorSpace + QStringLiteral(", ") + meta.ColorProfile->Stored
                                    + QStringLiteral(", %1 bytes").arg(meta.ColorProfile->RawData.size())
                              : QStringLiteral("none"))
        << "\n";
    if (meta.ExifData && meta.ExifData->ValueCount(QStringLiteral("9003")))
        out << "Taken: " << meta.ExifData->Value(QStringLiteral("9003"), 1).toString() << "\n";
    if (meta.ErrorID || !meta.ErrorMessage.isEmpty())
        out << "Error " << meta.ErrorID << ": " << meta.ErrorMessage << "\n";
    return 0;
}
