// A photo the photographer turned losslessly (its pixels turned, its tag set
// so that it stands upright exactly as before) or exported at a smaller
// size is the same photo: opened through the main window in an album that
// records each photo's frame and in one saved before the record existed,
// the canvas shows the hand-made crop, the print cuts it and the run's
// report measures it as for the photo as the design was made on it. The
// photos are made here: encoded, turned with libjpeg-turbo's lossless
// transform (every marker kept) and their orientation tag set after.
#include "support/Patience.h"
#include "AlbumTestParts.h"
#include "ProgramReset.h"
#include "../imaging/JpegFixtures.h"
#include "../imaging/LosslessTurn.h"
#include "../support/CaseNames.h"

#include "app/AppContext.h"
#include "editor/ccZeel.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "output/WindowZeelProgress.h"
#include "prefs/Preferences.h"
#include "suppliers/SupplierPreferences.h"
#include "shell/App.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using AlbumTestParts::gradientPhoto;
using AlbumTestParts::meanOf;
using AlbumTestParts::numberText;
using AlbumTestParts::printsIn;
using AlbumTestParts::waitFor;
using AlbumTestParts::waitForEditorAtRest;

constexpr int kAlbumWidth = 1200;
constexpr int kAlbumHeight = 600;
// The one cell: a group of one photo at (100, 100), 600 x 450 (4:3, the
// crop's shape).
const QRectF kCell(100, 100, 600, 450);

struct Case {
    const char* name;
    QSize upright;     // the photo as the design was made on it, stored as it stands
    int turn = 0;      // degrees clockwise its pixels were turned since
    int tag = 1;       // the orientation tag set after the turn
    QSize exported;    // the upright sides it was exported at since, where it was
    bool recorded = false;
    // The photo as made had no EXIF block: the tag editor adds one.
    bool bareOriginal = false;
    // The album was opened and zeeled in this session with the photo as
    // made, and closed, before the photo was turned.
    bool seenBefore = false;
    // The album file holds no zoom with the crop (as some tools write it).
    bool noZoom = false;
    // The photo as made was stored on its side, its tag 6.
    bool madeSideways = false;
    // Its group stands on the second spread, printed before it is shown.
    bool printedFirst = false;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const QSize kPhoto(1000, 667);
const Case kCases[] = {
    {"as made, recorded", kPhoto, 0, 1, {}, true},
    {"as made, no record", kPhoto, 0, 1, {}, false},
    {"turned 90, tag 8, recorded", kPhoto, 90, 8, {}, true},
    {"turned 90, tag 8, no record", kPhoto, 90, 8, {}, false},
    {"turned 180, tag 3, recorded", kPhoto, 180, 3, {}, true},
    {"turned 180, tag 3, no record", kPhoto, 180, 3, {}, false},
    {"turned 270, tag 6, recorded", kPhoto, 270, 6, {}, true},
    {"turned 270, tag 6, no record", kPhoto, 270, 6, {}, false},
    {"turned 270, its tag added, no record", kPhoto, 270, 6, {}, false, true},
    {"turned 90 after it was shown and printed, no record", kPhoto, 90, 8, {}, false, false, true},
    {"turned 90, tag 8, no zoom written, no record", kPhoto, 90, 8, {}, false, false, false, true},
    {"turned 270, tag 6, no zoom written, no record", kPhoto, 270, 6, {}, false, false, false, true},
    {"stored on its side, turned upright, tag 1, recorded", kPhoto, 90, 1, {}, true, false, false, false, true},
    {"stored on its side, turned upright, tag 1, no record", kPhoto, 90, 1, {}, false, false, false, false, true},
    {"stored on its side, turned 180, tag 8, no record", kPhoto, 180, 8, {}, false, false, false, false, true},
    {"turned 90, tag 8, printed before it is shown, no record", kPhoto, 90, 8, {}, false, false, false, false, false,
     true},
    // Larger than its cell needs: the print decodes it reduced.
    {"large, turned 90, tag 8, recorded", {3000, 2000}, 90, 8, {}, true},
    {"large, turned 90, tag 8, no record", {3000, 2000}, 90, 8, {}, false},
    // 600 x 400 at a third: its shorter side rounds down.
    {"a third rounded down, recorded", {600, 400}, 0, 1, {200, 133}, true},
    {"a third rounded down, no record", {600, 400}, 0, 1, {200, 133}, false},
};

// The hand-made crop: 4:3 at zoom 50 of the largest of its shape, right of
// and below the middle, as fractions of the upright photo.
QRectF cropOf(QSize upright)
{
    const double w = upright.width();
    const double h = upright.height();
    const double cropWidth = std::min(w, h * 4 / 3) * 0.5;
    const double cropHeight = cropWidth * 3 / 4;
    return QRectF((w - cropWidth) * 0.7 / w, (h - cropHeight) * 0.8 / h, cropWidth / w, cropHeight / h);
}

// The colour of the gradient photo at a point given as fractions of it.
QColor gradientAt(QPointF at, int number)
{
    return QColor(int(255 * at.x()), int(255 * at.y()), 40 + 20 * (number % 10));
}

// The inner part of each quarter of a cell, as fractions of it.
QList<QRectF> quarterParts()
{
    QList<QRectF> parts;
    for (int q = 0; q < 4; ++q)
        parts << QRectF(q % 2 ? 0.55 : 0.1, q / 2 ? 0.55 : 0.1, 0.35, 0.35);
    return parts;
}

// `picture` shows in `cell` the part `crop` of the gradient photo: each
// quarter has the red and green the photo has there.
void expectCropIn(const QImage& picture, const QRectF& cell, const QRectF& crop, const char* what)
{
    SCOPED_TRACE(what);
    for (const QRectF& part : quarterParts()) {
        const QRectF inside(cell.left() + cell.width() * part.left(), cell.top() + cell.height() * part.top(),
                            cell.width() * part.width(), cell.height() * part.height());
        const QPointF centre = part.center();
        const QColor expected =
            gradientAt(QPointF(crop.left() + crop.width() * centre.x(), crop.top() + crop.height() * centre.y()), 0);
        const QColor shown = meanOf(picture, inside);
        EXPECT_LE(std::abs(shown.red() - expected.red()), 16)
            << "quarter at " << part.left() << "," << part.top() << ": red " << shown.red() << ", the crop has "
            << expected.red();
        EXPECT_LE(std::abs(shown.green() - expected.green()), 16)
            << "quarter at " << part.left() << "," << part.top() << ": green " << shown.green() << ", the crop has "
            << expected.green();
    }
}

class SamePhotoInWindow : public ::testing::TestWithParam<Case> {
protected:
    SamePhotoInWindow() : app(*App::instance()) {}

    void SetUp() override
    {
        app.Event_Open();
        app.prefs->setValue("useSameFolder", "true");
        app.prefs->setValue("zeelas", "spreads");
        app.prefs->setValue("zeelasFormat", "jpg");
        shoot = QDir(home.path() + QStringLiteral("/Shoot"));
        QDir().mkpath(shoot.path());
    }

    void TearDown() override { resetProgram(app); }

    // The album as the design was made: one group of one photo, its crop
    // on the 1280 basis of the frame its file stored then, at zoom 50; its
    // frame recorded or not.
    QString writeAlbum(const Case& c, const QString& photo)
    {
        const QSizeF basis = AlbumTestParts::basisOf(c.madeSideways ? c.upright.transposed() : c.upright);
        const QRectF f = cropOf(c.upright);
        const QString record = c.recorded ? QStringLiteral(" uprightFrame=\"%1x%2%3\"")
                                                .arg(c.upright.width())
                                                .arg(c.upright.height())
                                                .arg(c.madeSideways ? QStringLiteral(" sideways") : QString())
                                          : QString();
        QString layer = QStringLiteral("<layer pictureCropHeight=\"%1\" pictureCropLeft=\"%2\" "
                                             "pictureCropTop=\"%3\" pictureCropWidth=\"%4\" zoomValue=\"50\" "
                                             "pictureImagePath=\"%5\"%6/>")
                                  .arg(numberText(f.height() * basis.height()), numberText(f.left() * basis.width()),
                                       numberText(f.top() * basis.height()), numberText(f.width() * basis.width()),
                                       photo.toHtmlEscaped(), record);
        if (c.noZoom)
            layer.replace(QStringLiteral(" zoomValue=\"50\""), QString());
        const QString group = AlbumTestParts::groupXml(c.printedFirst ? 1 : 0, QStringLiteral("one"), kCell, QStringLiteral("1"),
                                                       QStringLiteral("isCentered=\"false\""), layer)
                                  .replace(QStringLiteral("margin=\"8\""), QStringLiteral("margin=\"0\""));
        const QString file = home.path() + QStringLiteral("/Albums/Same photo.Folvane");
        EXPECT_TRUE(AlbumTestParts::writeTextFile(file, AlbumTestParts::albumXml(kAlbumWidth, kAlbumHeight,
                                                                  c.printedFirst ? QList<QStringList>{{}, {group}}
                                                                                 : QList<QStringList>{{group}},
                                                                  AlbumTestParts::stripXml({photo}))));
        return file;
    }

    // The photo's file as it is now: as the design was made on it, then
    // turned or exported.
    QString writePhoto(const Case& c)
    {
        const QString path = shoot.filePath(QStringLiteral("photo.jpg"));
        QImage picture = gradientPhoto(c.upright.width(), c.upright.height(), 0);
        if (!c.exported.isEmpty())
            picture = picture.scaled(c.exported, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QByteArray bytes = c.bareOriginal ? JpegFixtures::encodeRgb(picture) : JpegFixtures::orientedJpeg(picture, c.madeSideways ? 6 : 1);
        if (c.turn != 0) {
            bytes = JpegFixtures::withOrientationTag(JpegFixtures::losslessTurn(bytes, c.turn), c.tag);
            EXPECT_FALSE(bytes.isEmpty()) << "the photo could not be turned";
        }
        EXPECT_TRUE(JpegFixtures::writeFile(path, bytes));
        return path;
    }

    // The report of the run that wrote into `folder`.
    static QString reportOf(const QString& folder)
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<WindowZeelProgress*>(widget);
                progress && progress->isVisible() && QDir::cleanPath(progress->zeelFolder) == QDir::cleanPath(folder))
                return progress->warningsText();
        ADD_FAILURE() << "no run wrote into " << folder.toStdString();
        return QString();
    }

    TempHome home;
    App& app;
    ScriptedAnswers answers;
    QDir shoot;
};

// Opened through the main window and shown, then zeeled: the canvas and the
// print show the hand-made crop, the photo is no other picture and nothing
// is asked, and the run's report tells the enlargement the crop has on the
// file as it is (for a turn, that of the photo as the design was made).
TEST_P(SamePhotoInWindow, KeepsItsHandMadeCropOnTheCanvasInThePrintAndInTheReport)
{
    const Case& c = GetParam();
    Case asMade = c;
    asMade.turn = 0;
    QString photo = writePhoto(c.seenBefore ? asMade : c);
    const QString file = writeAlbum(c, photo);

    app.createMainWindow();
    QApplication::processEvents();
    WindowMain* window = app.wm;
    ASSERT_TRUE(window);
    if (c.seenBefore) {
        window->OpenRecentProject(file);
        ASSERT_TRUE(waitForEditorAtRest(window->CCZeel1()));
        AlbumTestParts::zeelAndKeep(*window, file, QStringLiteral("as made"), answers);
        // Its run's window goes: the run below tells its own.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<WindowZeelProgress*>(widget))
                widget->close();
        ASSERT_TRUE(AlbumTestParts::closeAlbum(*window));
        photo = writePhoto(c);
    }
    window->OpenRecentProject(file);
    ASSERT_TRUE(window->currentProject);
    ccZeel* editor = window->CCZeel1();
    ASSERT_TRUE(editor->currentSpread);
    ASSERT_TRUE(waitForEditorAtRest(editor));

    const QRectF crop = cropOf(c.upright);
    const QSize pixels = c.exported.isEmpty() ? c.upright : c.exported;
    const int spreads = c.printedFirst ? 2 : 1;
    QString report;
    const auto print = [&] {
        const QString folder = QFileInfo(file).absoluteDir().filePath(QStringLiteral("Same photo Zeeled!"));
        const QString kept = AlbumTestParts::zeelAndKeep(*window, file, QStringLiteral("printed"), answers);
        const QList<QImage> prints = printsIn(kept, QSize(kAlbumWidth, kAlbumHeight));
        ASSERT_EQ(prints.size(), spreads);
        expectCropIn(prints.last(), kCell, crop, "in the print");
        report = reportOf(folder);
    };
    if (c.printedFirst) {
        ASSERT_NO_FATAL_FAILURE(print());
        emit editor->WQButtonIconNext()->Action();
        ASSERT_TRUE(waitFor([&] { return editor->currentSpread->Order == 1; }, Patience::kMs));
        ASSERT_TRUE(waitForEditorAtRest(editor));
    }

    const ZeelGroupPtr group = editor->currentSpread->ZeelGroups.value(0);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->baseLayer->sublayers.size(), 1);
    const LayerPtr item = group->baseLayer->sublayers.at(0);
    EXPECT_FALSE(item->shownInStoredCell());
    // Read as the file stores it now.
    EXPECT_EQ(item->storedPixels(), (c.turn % 180 != 0) != c.madeSideways ? pixels.transposed() : pixels);
    const std::optional<QRectF> part = item->cropStandsFor();
    ASSERT_TRUE(part);
    EXPECT_NEAR(part->left(), crop.left(), 2e-3);
    EXPECT_NEAR(part->top(), crop.top(), 2e-3);
    EXPECT_NEAR(part->width(), crop.width(), 2e-3);
    EXPECT_NEAR(part->height(), crop.height(), 2e-3);

    // The canvas: the cell where the design puts it, showing the crop.
    const QImage canvas = editor->currentSpread->buffer.copy().convertToFormat(QImage::Format_RGB32);
    const double scale = editor->currentSpread->spreadRTScale;
    ASSERT_GT(scale, 0);
    const QRectF shownCell(group->runTimeLeft() + item->left, group->runTimeTop() + item->top, item->Width,
                           item->Height);
    EXPECT_NEAR(shownCell.left() / scale, kCell.left(), 2);
    EXPECT_NEAR(shownCell.top() / scale, kCell.top(), 2);
    EXPECT_NEAR(shownCell.width() / scale, kCell.width(), 2);
    EXPECT_NEAR(shownCell.height() / scale, kCell.height(), 2);
    expectCropIn(canvas, shownCell, crop, "on the canvas");

    // The print, and what the run says of the photo's enlargement.
    if (!c.printedFirst)
        ASSERT_NO_FATAL_FAILURE(print());
    const long percent = std::lround(
        100 * std::max(kCell.width() / (crop.width() * pixels.width()), kCell.height() / (crop.height() * pixels.height())));
    const QRegularExpressionMatch scaled = QRegularExpression(QStringLiteral("scaled to (\\d+)%")).match(report);
    EXPECT_EQ(report.count(QStringLiteral("scaled to")), percent > 120 ? 1 : 0) << report.toStdString();
    // The cell lies within a pixel of the one stored, laid out at the crop's
    // own shape: the enlargement within a point of the one into that cell.
    if (percent > 120)
        EXPECT_NEAR(scaled.captured(1).toLong(), percent, 1) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("another picture"))) << report.toStdString();
    EXPECT_TRUE(answers.askedTexts().filter(QStringLiteral("another picture")).isEmpty())
        << answers.askedTexts().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Turns, SamePhotoInWindow, ::testing::ValuesIn(kCases), letterAndDigitName<Case>);

} // namespace
