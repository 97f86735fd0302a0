// A program that writes outputs the way Folvane does, for runs that are
// killed on a memory card's file system: it opens its record of work files
// in a program folder and clears what ended runs left (as every start of
// Folvane does), then writes a zeel of a small album of noise (JPEG files
// or one PDF) or a gallery export's spreads into the output folder, saying
// on its standard output what it has done so far.
//   output_work_child jpeg|pdf|gallery <output folder> <program folder> [spreads]
//   output_work_child clear <program folder>
//   output_work_child check jpeg|pdf|gallery <output folder> <reference folder>
// "check" compares an output folder with one a whole run of the kind (for a
// PDF: of JPEG files) wrote on the computer's disk: it prints "whole", or
// what is cut or left behind, and exits 0 only when every file is whole and
// nothing else lies there.
#include "PdfFacts.h"

#include "app/WorkFiles.h"
#include "gallery/GalleryFilesFolder.h"
#include "gallery/GallerySpreadExport.h"
#include "output/ZeelAlbum.h"
#include "output/ZeelProgress.h"
#include "output/ZeelRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Spreads of noise (each its own, the same in every run), so the files are
// as large as photographs' and take a while to write.
class NoiseAlbum : public ZeelAlbum {
public:
    explicit NoiseAlbum(int spreads) : m_spreads(spreads) {}
    int spreadCount() const override { return m_spreads; }
    void prepareForZeel(int, QStringList&) override {}
    QImage renderSpread(int index, int width, int height) override
    {
        QImage picture(width, height, QImage::Format_RGB32);
        QRandomGenerator noise(quint32(index + 1));
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
            for (int x = 0; x < width; ++x)
                row[x] = 0xff000000u | (noise.generate() & 0x00ffffffu);
        }
        return picture;
    }
    void restoreForRuntime(int index) override
    {
        std::printf("spread %d\n", index + 1);
        std::fflush(stdout);
    }

private:
    int m_spreads;
};

constexpr int kWidth = 2400;
constexpr int kHeight = 1200;

int zeel(bool pdf, const QString& folder, int spreads)
{
    ZeelJob job;
    job.storedMode = QStringLiteral("spreads");
    job.pdf = pdf;
    job.safeName = QStringLiteral("Card");
    job.zeelFolder = folder;
    job.desktopZeelFolder = folder;
    job.dpi = 300;
    job.width = kWidth;
    job.height = kHeight;
    NoiseAlbum album(spreads);
    ZeelProgress progress;
    ZeelRun(job, album, progress).processList();
    for (const QString& warning : progress.allWarnings())
        std::printf("warning %s\n", qPrintable(warning));
    return progress.outcome() == ZeelProgress::Outcome::Finished && progress.allWarnings().isEmpty() ? 0 : 2;
}

int gallery(const QString& folder, int spreads)
{
    // As the upload run: each spread is made in a folder of the run's own
    // on the computer's disk, then moved into the export folder.
    QTemporaryDir own(QDir::tempPath() + QStringLiteral("/folvane-gallery-XXXXXX"));
    QDir().mkpath(folder);
    NoiseAlbum album(spreads);
    int failures = 0;
    for (int index = 0; index < spreads; ++index) {
        QStringList errors;
        const QString file = GallerySpreadExport::exportSpread(album, index, GallerySpreadExport::kFull,
                                                               QSize(kWidth, kHeight), 300, own.path(), errors);
        const QString failure =
            file.isEmpty() ? errors.join(QLatin1Char(' ')) : GalleryFilesFolder::moveInto(file, folder, QStringLiteral("Gallery Files"));
        if (!failure.isEmpty()) {
            std::printf("warning %s\n", qPrintable(failure));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 2;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int check(const QString& mode, const QString& folder, const QString& reference)
{
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QStringList found = QDir(folder).entryList(all, QDir::Name);
    const QStringList references = QDir(reference).entryList(all, QDir::Name);
    QStringList faults;
    if (mode == QLatin1String("pdf")) {
        for (const QString& name : found)
            if (name != QLatin1String("Card.pdf"))
                faults << QStringLiteral("left behind: ") + name;
        const QString pdf = QDir(folder).filePath(QStringLiteral("Card.pdf"));
        try {
            const QList<PdfPageFacts> pages = PdfFacts::read(pdf);
            if (pages.size() != references.size())
                faults << QStringLiteral("Card.pdf has %1 pages").arg(pages.size());
            for (int page = 0; page < pages.size() && page < references.size(); ++page)
                if (pages[page].imageBytes != bytesOf(QDir(reference).filePath(references[page])))
                    faults << QStringLiteral("Card.pdf: page %1 is not whole").arg(page + 1);
        } catch (...) {
            faults << QStringLiteral("Card.pdf cannot be read (%1 bytes)").arg(QFileInfo(pdf).size());
        }
    } else {
        for (const QString& name : found)
            if (!references.contains(name))
                faults << QStringLiteral("left behind: ") + name;
        for (const QString& name : references) {
            if (!found.contains(name))
                faults << QStringLiteral("missing: ") + name;
            else if (bytesOf(QDir(folder).filePath(name)) != bytesOf(QDir(reference).filePath(name)))
                faults << QStringLiteral("not whole: %1 (%2 bytes)").arg(name).arg(QFileInfo(QDir(folder).filePath(name)).size());
        }
    }
    std::printf("%s\n", faults.isEmpty() ? "whole" : qPrintable(faults.join(QStringLiteral("; "))));
    return faults.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 64;
    const QString mode = args.at(1);
    if (mode == QLatin1String("check"))
        return args.size() < 5 ? 64 : check(args.at(2), args.at(3), args.at(4));
    const QString programFolder = mode == QLatin1String("clear") ? args.at(2) : args.value(3);
    const QString records = WorkFiles::folderIn(programFolder);
    WorkFiles::open(records);
    const int cleared = WorkFiles::clearEnded(records);
    std::printf("started %d\n", cleared);
    std::fflush(stdout);
    int result = 0;
    const int spreads = args.value(4, QStringLiteral("3")).toInt();
    if (mode == QLatin1String("jpeg") || mode == QLatin1String("pdf"))
        result = zeel(mode == QLatin1String("pdf"), args.at(2), spreads);
    else if (mode == QLatin1String("gallery"))
        result = gallery(args.at(2), spreads);
    else if (mode != QLatin1String("clear"))
        return 64;
    WorkFiles::close();
    std::printf("done %d\n", result);
    std::fflush(stdout);
    return result;
}
