// A spread whose background image is not there: gone when the album opens,
// emptied, or deleted while the album is open. The background is drawn
// stretched over the whole spread under its groups, so what the canvas, the
// spread strip and the print show of it is read where no group covers it.
// It follows the rule the album's photos follow: the one missing-file
// picture on every path, the file named once, the background element
// written back as read, and the background back once the file is.
#include "support/Patience.h"
#include "AlbumTestParts.h"
#include "ProgramReset.h"
#include "../imaging/JpegFixtures.h"

#include "editor/ccZeel.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "output/WindowZeelProgress.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using AlbumTestParts::albumXml;
using AlbumTestParts::distance;
using AlbumTestParts::attributesOf;
using AlbumTestParts::closeAlbum;
using AlbumTestParts::meanOf;
using AlbumTestParts::openAlbum;
using AlbumTestParts::gradientPhoto;
using AlbumTestParts::waitForEditorAtRest;
using AlbumTestParts::printsIn;
using AlbumTestParts::waitFor;
using AlbumTestParts::writeTextFile;
using AlbumTestParts::zeelAndKeep;

constexpr int kAlbumWidth = 1200;
constexpr int kAlbumHeight = 600;

enum class Lack { GoneAtOpen, EmptyAtOpen, DeletedWhileOpen };

// Every attribute of the background's layer element: "name=value", sorted.
QStringList backgroundAttributes(const QString& file)
{
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    QDomDocument document;
    EXPECT_TRUE(document.setContent(&in));
    const QDomElement layer =
        document.elementsByTagName(QStringLiteral("BGimage")).at(0).toElement().firstChildElement(QStringLiteral("layer"));
    return attributesOf(layer);
}

// The share of a part's pixels far from white.
double inkIn(const QImage& picture, const QRectF& part)
{
    const QRect area = part.toAlignedRect().intersected(picture.rect());
    qint64 ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (distance(picture.pixelColor(x, y), Qt::white) > 60)
                ++ink;
    return area.isEmpty() ? 0 : double(ink) / (double(area.width()) * area.height());
}

// Parts of the spread no group covers, as shares of the spread: three
// corners of the right half and its middle, where the missing-file
// picture stretched over the spread has its sign.
const QList<QRectF> kBackgroundParts{
    {0.62, 0.05, 0.12, 0.15}, {0.85, 0.05, 0.12, 0.15}, {0.85, 0.80, 0.12, 0.15}, {0.45, 0.40, 0.10, 0.20}};
constexpr int kMiddle = 3;

QRectF partOf(const QImage& picture, const QRectF& share)
{
    return QRectF(share.left() * picture.width(), share.top() * picture.height(), share.width() * picture.width(),
                  share.height() * picture.height());
}

class MissingBackgroundAlbum : public ::testing::Test {
protected:
    MissingBackgroundAlbum() : app(*App::instance()) {}

    void SetUp() override
    {
        app.Event_Open();
        app.prefs->setValue("useSameFolder", "true");
        app.prefs->setValue("zeelas", "spreads");
        app.prefs->setValue("zeelasFormat", "jpg");
        shoot = QDir(home.path() + QStringLiteral("/Shoot"));
        QDir().mkpath(shoot.path());
        app.createMainWindow();
        QApplication::processEvents();
    }

    void TearDown() override { resetProgram(app); }

    QString writePhoto(const QString& name, QSize size, int number)
    {
        const QByteArray bytes = JpegFixtures::orientedJpeg(gradientPhoto(size.width(), size.height(), number), 1,
                                                            JpegFixtures::srgbProfileBytes());
        EXPECT_TRUE(JpegFixtures::writeFile(shoot.filePath(name), bytes));
        return shoot.filePath(name);
    }

    // One spread: the background photo (2:1, cropped off-centre, a little
    // see-through) and one group of one photo in the left third.
    QString writeProject()
    {
        background = writePhoto(QStringLiteral("background.jpg"), QSize(600, 300), 7);
        photo = writePhoto(QStringLiteral("photo.jpg"), QSize(400, 300), 3);
        const QString group = QStringLiteral(
                                  "<zeelgroup border=\"0\" height=\"225\" isCentered=\"false\" "
                                  "isCenteredOnSpread=\"false\" persistMaxPage=\"false\" persistMaxSpread=\"false\" "
                                  "drawMaxVert=\"false\" transparentMargin=\"false\" layoutCode=\"1\" left=\"40\" "
                                  "margin=\"0\" marginColor=\"255,255,255\" roundedCorner=\"0\" spreadIndex=\"0\" "
                                  "top=\"150\" UniqueId=\"g0\" width=\"300\" strokeColor=\"0,0,0\" strokeWidth=\"0\" "
                                  "insideStrokeWidth=\"0\" overallTransparency=\"0\">"
                                  "<layer pictureCropHeight=\"960\" pictureCropLeft=\"0\" pictureCropTop=\"0\" "
                                  "pictureCropWidth=\"1280\" zoomValue=\"100\" pictureImagePath=\"%1\"/></zeelgroup>")
                                  .arg(photo.toHtmlEscaped());
        const QString backgroundXml = QStringLiteral("<BGimage><layer pictureCropHeight=\"500.5\" "
                                                     "pictureCropLeft=\"100.25\" pictureCropTop=\"60\" "
                                                     "pictureCropWidth=\"1001\" opacity=\"10\" "
                                                     "pictureImagePath=\"%1\"/></BGimage>")
                                          .arg(background.toHtmlEscaped());
        const QString images = QStringLiteral("  <image path=\"%1\"/>\n  <image path=\"%2\"/>\n")
                                   .arg(background.toHtmlEscaped(), photo.toHtmlEscaped());
        const QString file = home.path() + QStringLiteral("/Albums/Background.Folvane");
        EXPECT_TRUE(writeTextFile(file, albumXml(kAlbumWidth, kAlbumHeight, {{backgroundXml, group}}, images)));
        return file;
    }

    void open(const QString& file)
    {
        WindowMain* window = app.wm;
        ASSERT_TRUE(openAlbum(*window, file));
        ASSERT_TRUE(window->CCZeel1()->currentSpread);
        ASSERT_TRUE(waitForEditorAtRest(window->CCZeel1()));
    }

    QImage zeel(const QString& file, const QString& keptAs)
    {
        const QString keptFolder = zeelAndKeep(*app.wm, file, keptAs, answers);
        lastWarnings.clear();
        lastHeading.clear();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<WindowZeelProgress*>(widget)) {
                if (progress->isVisible()) {
                    lastWarnings = progress->warningsText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                    lastHeading = progress->ZSLabelHeading1()->text();
                }
                progress->close();
            }
        const QList<QImage> prints = printsIn(keptFolder, QSize(kAlbumWidth, kAlbumHeight));
        return prints.value(0);
    }

    QImage canvas()
    {
        ccZeel* editor = app.wm->CCZeel1();
        EXPECT_TRUE(waitFor([editor] { return !editor->TimerFuzzyLoad()->isActive() && editor->picturesSettled(); },Patience::kMs));
        return editor->currentSpread->buffer.copy().convertToFormat(QImage::Format_RGB32);
    }

    QImage thumbnail()
    {
        ccZeel* editor = app.wm->CCZeel1();
        EXPECT_TRUE(waitFor([editor] { return !editor->currentSpread->bufferThumbnail.isNull(); }));
        return editor->currentSpread->bufferThumbnail.convertToFormat(QImage::Format_RGB32);
    }

    void saveAs(const QString& copy)
    {
        answers.pushFile(copy);
        app.wm->SaveAsProject()->trigger();
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(copy); }))
            << answers.askedTexts().join(" | ").toStdString();
    }

    // The background, as far as no group covers it, shows on `seen` as on
    // `expected`, part by part.
    static void expectSameBackground(const QImage& seen, const QImage& expected, const char* what)
    {
        ASSERT_FALSE(seen.isNull()) << what;
        for (qsizetype q = 0; q < kBackgroundParts.size(); ++q) {
            const QColor a = meanOf(seen, partOf(seen, kBackgroundParts[q]));
            const QColor b = meanOf(expected, partOf(expected, kBackgroundParts[q]));
            EXPECT_LE(distance(a, b), 24) << what << ", part " << q << ": " << a.name().toStdString() << " for "
                                          << b.name().toStdString();
        }
    }

    // The missing-file picture stretched over the spread: white at the
    // corners, its sign in the middle; neither the photo nor a blank.
    static void expectMissingFilePicture(const QImage& picture, const char* what)
    {
        ASSERT_FALSE(picture.isNull()) << what;
        for (qsizetype q = 0; q < kMiddle; ++q)
            EXPECT_GT(meanOf(picture, partOf(picture, kBackgroundParts[q])).lightness(), 240)
                << what << ", part " << q << " is not the white of the missing-file picture";
        EXPECT_GT(inkIn(picture, partOf(picture, kBackgroundParts[kMiddle])), 0.05)
            << what << " shows no missing-file picture in its middle";
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
    QDir shoot;
    QString background;
    QString photo;
    QStringList lastWarnings;
    QString lastHeading;
};

qint64 differingPixels(const QImage& a, const QImage& b)
{
    qint64 differing = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (JpegFixtures::channelDistance(a.pixel(x, y), b.pixel(x, y)) > 8)
                ++differing;
    return differing;
}

TEST_F(MissingBackgroundAlbum, AMissingBackgroundShowsAsMissingEverywhereIsNamedOnceAndComesBackWithItsFile)
{
    const struct {
        Lack lack;
        const char* name;
    } cases[] = {{Lack::GoneAtOpen, "gone when the album opens"},
                 {Lack::EmptyAtOpen, "emptied before the album opens"},
                 {Lack::DeletedWhileOpen, "deleted while the album is open"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeProject();
        const QStringList read = backgroundAttributes(file);
        ASSERT_NO_FATAL_FAILURE(open(file));
        const QImage whole = zeel(file, QStringLiteral("whole"));
        const QImage wholeCanvas = canvas();
        // The parts read tell the photo from the missing-file picture.
        expectSameBackground(wholeCanvas, whole, "the canvas with the file");
        EXPECT_LT(meanOf(whole, partOf(whole, kBackgroundParts[0])).lightness(), 200);

        QFile in(background);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        in.close();
        if (c.lack != Lack::DeletedWhileOpen) {
            ASSERT_TRUE(closeAlbum(*app.wm));
        }
        ASSERT_TRUE(QFile::remove(background));
        if (c.lack == Lack::EmptyAtOpen) {
            ASSERT_TRUE(JpegFixtures::writeFile(background, QByteArray()));
        }
        answers.clear();
        if (c.lack == Lack::DeletedWhileOpen) {
            // The photographer comes back from the file manager.
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(app.wm, &activate);
            ASSERT_TRUE(waitForEditorAtRest(app.wm->CCZeel1()));
        } else {
            ASSERT_NO_FATAL_FAILURE(open(file));
        }

        const QImage shown = canvas();
        expectMissingFilePicture(shown, "the canvas");
        expectSameBackground(thumbnail(), shown, "the spread strip");
        const QImage print = zeel(file, QStringLiteral("lacking"));
        expectMissingFilePicture(print, "the print");
        expectSameBackground(shown, print, "the canvas against the print");
        const QString name = QFileInfo(background).fileName();
        EXPECT_EQ(answers.askedTexts().filter(name).size(), 1) << answers.askedTexts().join(" | ").toStdString();
        EXPECT_EQ(lastWarnings.filter(name).size(), 1) << lastWarnings.join(" | ").toStdString();
        EXPECT_EQ(lastHeading.toStdString(), "Zeeling is complete: 0 of 1 spread is whole. Please see the warnings!");

        const QString saved = home.path() + QStringLiteral("/Albums/Saved.Folvane");
        ASSERT_NO_FATAL_FAILURE(saveAs(saved));
        EXPECT_EQ(backgroundAttributes(saved).join(' ').toStdString(), read.join(' ').toStdString());

        // The file is back while the album is open: the next zeel prints it,
        // whole, and the canvas shows what printed.
        QFile::remove(background);
        ASSERT_TRUE(JpegFixtures::writeFile(background, bytes));
        EXPECT_EQ(differingPixels(zeel(saved, QStringLiteral("back while open")), whole), 0);
        EXPECT_TRUE(lastWarnings.isEmpty()) << lastWarnings.join(" | ").toStdString();
        EXPECT_EQ(lastHeading.toStdString(), "Zeeling is complete. Whoop whoop!");
        ASSERT_TRUE(waitForEditorAtRest(app.wm->CCZeel1()));
        expectSameBackground(canvas(), wholeCanvas, "the canvas once the print found the file back");
        ASSERT_FALSE(app.wm->CCZeel1()->currentSpread->BGimage->photoMissing());

        // Opened again: the album prints as it did with it.
        ASSERT_NO_FATAL_FAILURE(open(saved));
        expectSameBackground(canvas(), wholeCanvas, "the canvas with the file back");
        EXPECT_EQ(differingPixels(zeel(saved, QStringLiteral("back")), whole), 0);

        ASSERT_TRUE(closeAlbum(*app.wm));
        ASSERT_TRUE(QDir(home.path() + QStringLiteral("/Albums")).removeRecursively());
    }
}

} // namespace
