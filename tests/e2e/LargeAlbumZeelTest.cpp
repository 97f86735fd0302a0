// A wedding album at print size, zeeled through the application object and
// the main window: 40 spreads of 7200 x 3600 pixels (24 x 12 inches at 300
// dpi) of 24-megapixel photographs, sharpened, in Adobe RGB. The spreads take
// turns among four designs, so the photos decode at half size and at full
// size, whole and cut to bands of rows, and the pictures of one spread are
// not the sizes of the next. The whole program must stay under 1.5 GB of
// resident memory however many cores it runs on and however far into the
// album the run is, and every spread must be written at its full size.
#include "AlbumTestParts.h"
#include "ProgramReset.h"
#include "../imaging/JpegFixtures.h"

#include "app/AppContext.h"
#include "shell/App.h"
#include "editor/ccZeel.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "output/WindowZeelProgress.h"
#include "prefs/Preferences.h"
#include "suppliers/SupplierPreferences.h"
#include "support/ResidentMemory.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/ZSButtonPicture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QThread>
#include <functional>
#include <iterator>
#include <gtest/gtest.h>

namespace {

constexpr int kSpreads = 40;
constexpr int kAlbumWidth = 7200;
constexpr int kAlbumHeight = 3600;
constexpr int kPhotoWidth = 6000;
constexpr int kPhotoHeight = 4000;
constexpr int kPhotos = 6;

// The designs the spreads take in turn: a layout and the crop of each photo
// on the 1280 basis (the cell's shape, so the layout keeps its cells).
struct Design {
    const char* layout;
    int photos;
    int cropWidth;
    int cropHeight;
};
const Design kDesigns[] = {
    {"2|2|2", 6, 1138, 853}, // three columns of two: cells of 2400 x 1800, decoded at half size
    {"1|1", 2, 853, 853},    // two squares of 3600: decoded whole
    {"3|3", 6, 1280, 427},   // two columns of three: 3600 x 1200 bands of rows
    {"1/0", 1, 1280, 640},   // one photo across the spread, enlarged
};
constexpr qint64 kMostResidentKb = qint64(1536) * 1024;

using AlbumTestParts::waitFor;

// The highest resident memory of the whole process so far, in kB.
qint64 residentPeakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// A camera-like photograph (4:2:0, sRGB profile embedded) with detail enough
// to compress as a photograph does.
QByteArray photoFile(int index)
{
    QImage picture(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, kPhotoWidth, kPhotoHeight);
    gradient.setColorAt(0, QColor::fromHsv((index * 53) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 53 + 140) % 360, 160, 80));
    painter.fillRect(picture.rect(), gradient);
    for (int i = 0; i < 3000; ++i)
        painter.fillRect((i * 977 + index * 131) % 5950, (i * 613 + index * 71) % 3950, 40 + i % 50, 30 + i % 40,
                         QColor::fromHsv((i * 7 + index * 40) % 360, 120 + i % 100, 90 + i % 160));
    painter.end();
    return JpegFixtures::withMarkers(JpegFixtures::encodeCamera(picture, false), QByteArray(),
                                     JpegFixtures::srgbProfileBytes());
}

class LargeAlbumZeel : public ::testing::Test {
protected:
    LargeAlbumZeel() : app(*App::instance()) {}

    void SetUp() override { app.Event_Open(); }

    void TearDown() override
    {
        resetProgram(app);
    }

    // The album file: every spread one group filling it in its design, the
    // photographs in turn, each crop centred on the photograph.
    QString writeProject(const QStringList& photos)
    {
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<album width=\"%1\" "
                                     "height=\"%2\" trim=\"0\" units=\"inches\" albumCompany=\"\" "
                                     "albumCompanySize=\"\" currentSpreadIndex=\"0\" dpi=\"300\" kestrixId=\"-1\" "
                                     "clientemail=\"\" appVersion=\"500\" needsGalvoSynch=\"false\">\n")
                          .arg(kAlbumWidth)
                          .arg(kAlbumHeight);
        for (int s = 0; s < kSpreads; ++s) {
            const Design& design = kDesigns[s % std::size(kDesigns)];
            xml += QStringLiteral("  <spread name=\"Spread %1\" order=\"%2\" bgColor=\"255,255,255\" "
                                  "galvoSpreadNumber=\"-1\">\n")
                       .arg(s + 1)
                       .arg(s);
            xml += QStringLiteral("    <zeelgroup border=\"0\" height=\"%1\" isCentered=\"false\" "
                                  "isCenteredOnSpread=\"false\" persistMaxPage=\"false\" persistMaxSpread=\"false\" "
                                  "drawMaxVert=\"false\" transparentMargin=\"false\" layoutCode=\"%4\" left=\"0\" "
                                  "margin=\"0\" marginColor=\"255,255,255\" roundedCorner=\"0\" spreadIndex=\"0\" "
                                  "top=\"0\" UniqueId=\"group%2\" width=\"%3\" strokeColor=\"0,0,0\" "
                                  "strokeWidth=\"0\" insideStrokeWidth=\"0\" overallTransparency=\"0\">")
                       .arg(kAlbumHeight)
                       .arg(s)
                       .arg(kAlbumWidth)
                       .arg(QLatin1String(design.layout));
            for (int i = 0; i < design.photos; ++i)
                xml += QStringLiteral("<layer pictureCropHeight=\"%1\" pictureCropLeft=\"%2\" pictureCropTop=\"%3\" "
                                      "pictureCropWidth=\"%4\" zoomValue=\"100\" pictureImagePath=\"%5\"/>")
                           .arg(design.cropHeight)
                           .arg((1280 - design.cropWidth) / 2)
                           .arg((853 - design.cropHeight) / 2)
                           .arg(design.cropWidth)
                           .arg(photos[(i + s) % kPhotos].toHtmlEscaped());
            xml += QStringLiteral("</zeelgroup>\n  </spread>\n");
        }
        xml += QStringLiteral("</album>\n</root>\n");
        const QString file = home.path() + QStringLiteral("/Albums/Wedding.Folvane");
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(xml.toUtf8());
        return file;
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
};

} // namespace

TEST_F(LargeAlbumZeel, FortySharpenedSpreadsOfTwentyFourMegapixelPhotosStayUnderOneAndAHalfGigabytes)
{
    if (!ResidentMemoryWatch::kMeaningful)
        GTEST_SKIP() << "the sanitizer's allocator keeps freed memory aside";
    app.prefs->setValue("useSameFolder", "true");
    app.prefs->setValue("zeelas", "spreads");
    app.prefs->setValue("zeelasFormat", "jpg");
    app.prefs->setValue("sharpenBasic", "true");
    app.prefs->setValue("sharpenAmountv2", "35");
    app.prefs->setValue("ColorProfile", "Adobe RGB (1998)");
    const QDir shoot(home.path() + QStringLiteral("/Shoot"));
    QDir().mkpath(shoot.path());
    QStringList photos;
    for (int i = 0; i < kPhotos; ++i) {
        photos << shoot.filePath(QStringLiteral("photo%1.jpg").arg(i));
        ASSERT_TRUE(JpegFixtures::writeFile(photos.last(), photoFile(i)));
    }
    const QString file = writeProject(photos);

    app.createMainWindow();
    QApplication::processEvents();
    WindowMain* window = app.wm;
    ASSERT_TRUE(window);
    window->OpenRecentProject(file);
    ASSERT_TRUE(window->currentProject);
    ASSERT_EQ(window->currentProject->Spreads.size(), kSpreads);
    ccZeel* editor = window->CCZeel1();
    // The button beeps while the album's strip is still read in.
    ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor, 900000));

    emit editor->WQButtonZeel()->Action();
    ASSERT_TRUE(window->zeelATronEntireProcessList()) << answers.askedTexts().join(" | ").toStdString();
    ASSERT_TRUE(waitFor([&] { return !window->zeelATronEntireProcessList(); }, 900000)) << "the run did not end";

    const qint64 peakKb = residentPeakKb();
    RecordProperty("residentPeakMB", int(peakKb / 1024));
    EXPECT_LT(peakKb, kMostResidentKb) << "the program held " << peakKb / 1024 << " MB at its peak";

    const QDir out(QFileInfo(file).absoluteDir().filePath(QStringLiteral("Wedding Zeeled!")));
    const QStringList files = out.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), kSpreads);
    EXPECT_EQ(files.first(), QStringLiteral("Wedding 01.jpg"));
    EXPECT_EQ(files.last(), QStringLiteral("Wedding 40.jpg"));
    for (const QString& name : files)
        EXPECT_EQ(QImageReader(out.filePath(name)).size(), QSize(kAlbumWidth, kAlbumHeight)) << name.toStdString();
    // The last spreads printed their photographs, not blank pages.
    for (const QString& name : files.mid(kSpreads - int(std::size(kDesigns)))) {
        const QImage print = QImageReader(out.filePath(name)).read();
        ASSERT_FALSE(print.isNull());
        EXPECT_LT(print.pixelColor(1200, 900).lightness(), 245) << name.toStdString();
    }

    WindowZeelProgress* progress = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<WindowZeelProgress*>(widget))
            progress = w;
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->warningsText().trimmed().isEmpty()) << progress->warningsText().toStdString();
}
