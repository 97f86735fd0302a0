// Albums whose files carry what no album should: opened through the real
// application object and main window, each fault is told once and the album
// opens at once.
#include "AlbumTestParts.h"
#include "ProgramReset.h"
#include "NewAlbum.h"

#include "shell/App.h"
#include "editor/ccZeel.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/TextPicture.h"
#include "prefs/Preferences.h"
#include "suppliers/SupplierPreferences.h"
#include "app/AppContext.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdlib>
#include <vector>
#include <gtest/gtest.h>
#include <jpeglib.h>

namespace {


// A small four-component (CMYK) JPEG, as print shops send them.
QByteArray cmykJpeg(int width, int height)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * 4, 60);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(out), int(size));
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return bytes;
}

class DamagedAlbum : public ::testing::Test {
protected:
    DamagedAlbum() : app(*App::instance()) {}
    void SetUp() override { app.Event_Open(); }
    void TearDown() override
    {
        resetProgram(app);
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = home.path() + QLatin1Char('/') + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    WindowMain* openMainWindow()
    {
        app.createMainWindow();
        QApplication::processEvents();
        return app.wm;
    }
    TempHome home;
    App& app;
    ScriptedAnswers answers;
};

TEST_F(DamagedAlbum, EachFaultIsToldOnceAndAnEnormousTextBoxIsCutDown)
{
    QString error;
    const QStringList photos = NewAlbum::writeSamplePhotos(home.path() + QStringLiteral("/Shoot"), 2, error, 96);
    ASSERT_EQ(photos.size(), 2) << error.toStdString();
    const QString cmyk = write(QStringLiteral("Shoot/print.jpg"), cmykJpeg(64, 48));
    const QString enormousText = QString(TextPicture::kLongestText * 3, QLatin1Char('w'));
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\"?><root><album width=\"1200\" height=\"600\" dpi=\"100\" appVersion=\"3120\">"
        "<image path=\"%1\"/><image path=\"%2\"/><image path=\"%3\"/>"
        "<spread order=\"0\">"
        // a CMYK image, which the program refuses
        "<zeelgroup left=\"10\" top=\"10\" width=\"500\" height=\"300\" layoutCode=\"1|1\">"
        "<layer pictureImagePath=\"%1\"/><layer pictureImagePath=\"%3\"/></zeelgroup>"
        // counts that add up but leave a column empty: every layout meets it
        "<zeelgroup left=\"610\" top=\"10\" width=\"500\" height=\"300\" layoutCode=\"0|2\">"
        "<layer pictureImagePath=\"%1\"/><layer pictureImagePath=\"%2\"/></zeelgroup>"
        "<textPicture textString=\"%4\" textWidth=\"1e19\" textHeight=\"1e19\" fontSize=\"2147483647\""
        " justification=\"Left\" fontName=\"DejaVu Sans\"/>"
        "</spread>"
        // two spreads whose codes must be repaired
        "<spread order=\"1\"><zeelgroup layoutCode=\"3|1\"><layer pictureImagePath=\"%1\"/></zeelgroup></spread>"
        "<spread order=\"2\"><zeelgroup layoutCode=\"2|2\"><layer pictureImagePath=\"%2\"/></zeelgroup></spread>"
        "</album></root>").arg(photos[0], photos[1], cmyk, enormousText);
    const QString file = write(QStringLiteral("Trial.Folvane"), xml.toUtf8());

    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    window->OpenRecentProject(file);
    ASSERT_TRUE(window->currentProject);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(editor->isVisible());
    ASSERT_TRUE(editor->currentSpread);
    const TextPicture& box = *editor->currentSpread->txt.at(0);
    EXPECT_EQ(box.width, 1200);
    EXPECT_EQ(box.height, 600);
    EXPECT_EQ(box.textString.size(), TextPicture::kLongestText);
    // Redraws, layouts and the strip's thumbnails meet the faults again and again.
    ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
    editor->loadFolvaneProjectCurrentSpread(0, false);
    ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));

    QStringList told = answers.askedTexts();
    told.sort();
    EXPECT_EQ(told, (QStringList{
                        QStringLiteral("A text box on Spread 1 went beyond the album's size or held more than 50000 "
                                       "characters, and had to be cut down. Please check the text before you save."),
                        QStringLiteral("This 'grouping' has an unexpected number of images in it.  Please remove it "
                                       "and add them again"),
                        QStringLiteral("We had to repair Spread 2, Spread 3. Please check these spreads since the "
                                       "layout may have changed :)"),
                        QStringLiteral("print.jpg is a CMYK jpg.  We only support RGB at this time"),
                    }));

}

// Every number a file can hold, in every place a number goes: the album
// opens, its spread is drawn and its strips fill, and no conversion to a
// whole number goes out of range (the sanitizer build tells).
TEST_F(DamagedAlbum, NumbersBeyondEveryRangeOpenAndAreDrawn)
{
    const QString huge = QStringLiteral("1e300");
    QString xml = QStringLiteral(
        "<root><album width=\"7200\" height=\"3600\" dpi=\"H\" trim=\"H\" currentSpreadIndex=\"55555555555555555555\""
        " kestrixId=\"55555555555555555555\" minSpreadCount=\"-H\" maxSpreadCount=\"H\" appVersion=\"2e41\">"
        "<spread order=\"55555555555555555555\" galvoSpreadNumber=\"H\" bgColor=\"H,-H,nan\">"
        "<zeelgroup left=\"H\" top=\"-H\" width=\"3000\" height=\"2000\" layoutCode=\"1|1\" border=\"H\""
        " margin=\"H\" roundedCorner=\"H\" strokeWidth=\"H\" insideStrokeWidth=\"H\" overallTransparency=\"H\""
        " spreadIndex=\"H\" marginColor=\"H,H,H\">"
        "<layer pictureImagePath=\"THISISACOLORLAYER=color\" pictureCropLeft=\"H\" pictureCropTop=\"-H\""
        " pictureCropWidth=\"H\" pictureCropHeight=\"H\"><colorPicture bgCol=\"-H,H,1\" colorWidth=\"200\""
        " colorHeight=\"100\"/></layer>"
        "<layer pictureImagePath=\"/nowhere/missing.jpg\" pictureCropLeft=\"H\" pictureCropWidth=\"H\""
        " pictureCropHeight=\"-H\"/></zeelgroup>"
        "<zeelgroup left=\"100\" top=\"100\" width=\"H\" height=\"H\" layoutCode=\"1/0\">"
        "<layer pictureImagePath=\"THISISACOLORLAYER=color\"><colorPicture colorWidth=\"100\" colorHeight=\"100\"/>"
        "</layer></zeelgroup>"
        "<zeelgroup left=\"-50\" top=\"10\" width=\"900\" height=\"600\" layoutCode=\"55555555555555555555|1\">"
        "<layer pictureImagePath=\"THISISACOLORLAYER=color\"><colorPicture colorWidth=\"-H\" colorHeight=\"H\"/>"
        "</layer></zeelgroup>"
        "<textPicture textString=\"far\" left=\"9e18\" top=\"-9e18\" textWidth=\"-9e18\" textHeight=\"9e18\""
        " fontSize=\"H\" linespacing=\"H\" justification=\"Left\" fontName=\"DejaVu Sans\"/>"
        "<textPicture textString=\"near\" left=\"-H\" top=\"H\" textWidth=\"500\" textHeight=\"100\""
        " fontSize=\"40\" linespacing=\"-H\" justification=\"Center\"/>"
        "<BGimage><layer pictureImagePath=\"/nowhere/bg.jpg\" opacity=\"H\" pictureCropWidth=\"H\"/></BGimage>"
        "</spread><spread order=\"-H\"/></album></root>");
    xml.replace(QLatin1Char('H'), huge);
    const QString file = write(QStringLiteral("Extremes.Folvane"), xml.toUtf8());

    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    window->OpenRecentProject(file);
    ASSERT_TRUE(window->currentProject);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(editor->currentSpread);
    EXPECT_EQ(window->currentProject->Spreads.size(), 2);
    ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
    editor->loadFolvaneProjectCurrentSpread(1, false);
    ASSERT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
    editor->loadFolvaneProjectCurrentSpread(0, false);
    EXPECT_TRUE(AlbumTestParts::waitForEditorAtRest(editor));
}

} // namespace
