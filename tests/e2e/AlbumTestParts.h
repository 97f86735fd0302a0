#pragma once
// Small pieces the end-to-end tests share: waiting with the program's
// events running, the number form a project file writes, and the photos and
// crops of albums written as another tool writes them.
#include "support/EarlierVersionFile.h"
#include "support/Patience.h"
#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QDragEnterEvent>
#include <QByteArray>
#include <QColor>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <gtest/gtest.h>

#include "editor/ImageBrowser.h"
#include "editor/ccZeel.h"
#include "editor/spreads/CCSpreadSelector.h"
#include "editor/spreads/SpreadThumbnailQueue.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "output/WindowZeelProgress.h"
#include "shell/App.h"
#include "support/ScriptedAnswers.h"

namespace AlbumTestParts {

// Runs the events until done() holds or the limit has passed; done()'s last
// answer.
inline bool waitFor(const std::function<bool()>& done, int limitMs = Patience::kMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

// Runs the events for ms milliseconds.
inline void pause(int ms)
{
    waitFor([] { return false; }, ms);
}

// True once the editor has nothing under way: no import of the strip, no
// layout being worked out, no deferred reload waiting, every picture it
// asked for decoded and drawn (a file's strip thumbnail too) and every
// spread-strip thumbnail it asked for
// rendered, and every look at its photos' files (for one gone or saved
// over) answered. What a photographer sees after a moment's pause, however
// long the machine takes to get there.
inline bool editorAtRest(const ccZeel& editor)
{
    // The strip's own import of the album's photos tells its progress (and
    // sets the editor's flag) only once its first photo is read.
    return !editor.importingImages && !editor.ImageBrowser1()->importing() && !editor.gettingLayouts && !editor.TimerFuzzyLoad()->isActive()
        && !editor.decodingFiles() && editor.picturesSettled() && editor.CCSpreadSelector1()->thumbnails().pending() == 0
        && !editor.photosBeingLookedAt();
}

// Runs the events until the editor is at rest; false when it never was.
inline bool waitForEditorAtRest(const ccZeel* editor, int limitMs = Patience::kMs)
{
    return waitFor([editor] { return editorAtRest(*editor); }, limitMs);
}

// Closes the album open in the window, once nothing is under way that would
// refuse the close (an import, a run); false when it stayed open.
inline bool closeAlbum(WindowMain& window)
{
    if (!window.currentProject)
        return true;
    if (ccZeel* editor = window.CCZeel1())
        waitFor([&] { return !editor->importingImages && !window.zeelATronEntireProcessList(); });
    window.currentProject->changes.wasSavedNSynched = true;
    window.CloseProject()->trigger();
    return !window.currentProject;
}

// Opens the file in the window in place of the album open there; false
// (with the reason told) when the album open afterwards is another.
inline ::testing::AssertionResult openAlbum(WindowMain& window, const QString& file)
{
    if (!closeAlbum(window))
        return ::testing::AssertionFailure() << "the album before stayed open";
    window.OpenRecentProject(file);
    if (!window.currentProject)
        return ::testing::AssertionFailure() << "no album opened";
    if (window.currentProject->vqp != QFileInfo(file).absoluteFilePath())
        return ::testing::AssertionFailure() << "another album is open: " << window.currentProject->vqp.toStdString();
    return ::testing::AssertionSuccess();
}

// A new main window with the album file open in it, the editor once at
// rest; null when the album did not open or the editor never came to rest.
inline ccZeel* openInNewWindow(App& app, const QString& file)
{
    app.createMainWindow();
    QApplication::processEvents();
    app.wm->OpenRecentProject(file);
    if (!app.wm->currentProject)
        return nullptr;
    ccZeel* editor = app.wm->CCZeel1();
    return waitForEditorAtRest(editor) ? editor : nullptr;
}

// A number as the project file writes it.
inline QString numberText(double value)
{
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

// Red grows to the right, green downwards, blue with the photo's number: a
// crop in the wrong place or a photo turned the wrong way prints other
// colours.
inline QImage gradientPhoto(int width, int height, int number)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(255 * x / (width - 1), 255 * y / (height - 1), 40 + 20 * (number % 10)));
    return picture;
}

// Every crop of these albums is 4:3 on the upright photo.
constexpr double kCropAspect = 4.0 / 3.0;

// The 1280 basis a crop is stored on, for a file frame of that size.
inline QSizeF basisOf(QSize frame)
{
    const double w = frame.width();
    const double h = frame.height();
    if (w >= h)
        return QSizeF(1280, std::round(1280 * h / w));
    return QSizeF(std::round(1280 * w / h), 1280);
}

// A 4:3 crop of 60 % of the upright photo's width or height, right of and
// below the middle, as fractions of the photo.
inline QRectF cropFractions(QSize upright)
{
    const double w = upright.width();
    const double h = upright.height();
    const double cropWidth = std::min(w * 0.6, h * 0.6 * kCropAspect);
    const double cropHeight = cropWidth / kCropAspect;
    return QRectF((w - cropWidth) * 0.7 / w, (h - cropHeight) * 0.8 / h, cropWidth / w, cropHeight / h);
}

// A layer of the photo at `path` (upright `upright`, its tag `orientation`),
// its crop cropFractions() of the upright photo on the file frame's basis.
inline QString layerXml(const QString& path, QSize upright, int orientation)
{
    const QSizeF basis = basisOf(orientation >= 5 ? upright.transposed() : upright);
    const QRectF c = cropFractions(upright);
    return QStringLiteral("<layer pictureCropHeight=\"%1\" pictureCropLeft=\"%2\" pictureCropTop=\"%3\" "
                          "pictureCropWidth=\"%4\" zoomValue=\"60\" pictureImagePath=\"%5\"/>")
        .arg(numberText(c.height() * basis.height()), numberText(c.left() * basis.width()),
             numberText(c.top() * basis.height()), numberText(c.width() * basis.width()), path.toHtmlEscaped());
}

// A group line as another tool writes it: no border, an 8-pixel white
// margin, the centring and keep `flags` given as attributes.
inline QString groupXml(int index, const QString& uniqueId, const QRectF& frame, const QString& layout,
                        const QString& flags, const QString& layers)
{
    return QStringLiteral("<zeelgroup border=\"0\" height=\"%1\" %2 drawMaxVert=\"false\" transparentMargin=\"false\" "
                          "layoutCode=\"%3\" left=\"%4\" margin=\"8\" marginColor=\"255,255,255\" roundedCorner=\"0\" "
                          "spreadIndex=\"%5\" top=\"%6\" UniqueId=\"%7\" width=\"%8\" strokeColor=\"0,0,0\" "
                          "strokeWidth=\"0\" insideStrokeWidth=\"0\" overallTransparency=\"0\">%9</zeelgroup>")
        .arg(numberText(frame.height()), flags, layout, numberText(frame.left()), QString::number(index),
             numberText(frame.top()), uniqueId, numberText(frame.width()), layers);
}

// A drag carrying `data` entering `target` at `at`, moving there and
// dropped there, as the platform delivers one.
inline void dragAndDrop(QWidget* target, QPointF at, const QMimeData* data)
{
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// The mouse moved over `target` to `at`, the buttons `held` down.
inline void mouseMoveTo(QWidget* target, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, held, {});
    QApplication::sendEvent(target, &move);
}

// A gesture of the left button on `target`: over `from` and pressed there,
// moved through `through` and let go at the last point (at `from` when
// there is none).
inline void mouseGesture(QWidget* target, QPoint from, const QList<QPoint>& through)
{
    mouseMoveTo(target, from);
    QTest::mousePress(target, Qt::LeftButton, {}, from);
    for (const QPoint& p : through)
        mouseMoveTo(target, p, Qt::LeftButton);
    QTest::mouseRelease(target, Qt::LeftButton, {}, through.isEmpty() ? from : through.last());
}

// The largest difference of two colours in any channel.
inline int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// A group of one cell, 400 high and `width` wide at (100, 100), showing
// the whole photo at `photo`.
inline QString onePhotoGroupXml(const QString& photo, int width)
{
    return QStringLiteral("<zeelgroup height=\"400\" layoutCode=\"1/0\" left=\"100\" top=\"100\" width=\"%1\" "
                          "UniqueId=\"g\"><layer pictureImagePath=\"%2\"/></zeelgroup>")
        .arg(QString::number(width), photo.toHtmlEscaped());
}

// The image strip's lines of a project file, one a photo.
inline QString stripXml(const QStringList& photos)
{
    QString lines;
    for (const QString& photo : photos)
        lines += QStringLiteral("  <image path=\"%1\"/>\n").arg(photo.toHtmlEscaped());
    return lines;
}

// A project file as another tool writes it: the album (no trim, inches,
// 100 dpi), the image strip's lines `images`, then each spread, white and
// named "Spread n", with its group lines.
inline QString albumXml(int width, int height, const QList<QStringList>& spreadGroups, const QString& images = {})
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<album width=\"%1\" "
                                 "height=\"%2\" trim=\"0\" units=\"inches\" albumCompany=\"\" "
                                 "albumCompanySize=\"\" currentSpreadIndex=\"0\" dpi=\"100\" kestrixId=\"-1\" "
                                 "clientemail=\"\" appVersion=\"500\" needsGalvoSynch=\"false\">\n")
                      .arg(width)
                      .arg(height);
    xml += images;
    for (int s = 0; s < spreadGroups.size(); ++s) {
        xml += QStringLiteral("  <spread name=\"Spread %1\" order=\"%2\" bgColor=\"255,255,255\" "
                              "galvoSpreadNumber=\"-1\">\n")
                   .arg(s + 1)
                   .arg(s);
        for (const QString& group : spreadGroups[s])
            xml += QStringLiteral("    ") + group + QStringLiteral("\n");
        xml += QStringLiteral("  </spread>\n");
    }
    return xml + QStringLiteral("</album>\n</root>\n");
}

// An album of two spreads, the first two photos in one group on the first,
// the next two on the second, as another tool (or an earlier version of
// Folvane) writes it: no identity, appVersion 500.
inline QString twoSpreadsOfTwoPhotos(const QStringList& photos)
{
    QString images;
    QList<QStringList> spreads;
    for (int s = 0; s < 2; ++s) {
        QString group = QStringLiteral("<zeelgroup height=\"400\" layoutCode=\"2/0\" left=\"100\" top=\"100\" "
                                       "width=\"800\" UniqueId=\"t%1\">")
                            .arg(s);
        for (int i = 0; i < 2; ++i) {
            const QString photo = photos.value(s * 2 + i);
            images += QStringLiteral("  <image path=\"%1\"/>\n").arg(photo.toHtmlEscaped());
            group += QStringLiteral("<layer zoomValue=\"100\" pictureImagePath=\"%1\"/>").arg(photo.toHtmlEscaped());
        }
        spreads << QStringList{group + QStringLiteral("</zeelgroup>")};
    }
    return albumXml(1200, 600, spreads, images);
}

// Writes the text into the file, its folder made first; false when it
// could not.
inline bool writeTextFile(const QString& file, const QString& text)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) == text.toUtf8().size();
}

// One zeel run of the album open in the window, through the editor's
// button, waited for to its end; its " Zeeled!" folder beside the project
// file moved to `keptAs` beside it, so that the next run writes afresh.
// Answers the kept folder.
inline QString zeelAndKeep(WindowMain& window, const QString& file, const QString& keptAs,
                           const ScriptedAnswers& answers)
{
    // The button beeps while the album's import or a layout is under way
    // (on a busy machine they can outlast the pause after opening).
    ccZeel* editor = window.CCZeel1();
    EXPECT_TRUE(waitFor([editor] { return !editor->importingImages && !editor->gettingLayouts; }));
    // The run is of this file's album, not of one still open before it.
    EXPECT_EQ((window.currentProject ? window.currentProject->vqp : QString()).toStdString(),
              QFileInfo(file).absoluteFilePath().toStdString());
    emit editor->WQButtonZeel()->Action();
    EXPECT_TRUE(window.zeelATronEntireProcessList()) << answers.askedTexts().join(" | ").toStdString();
    EXPECT_TRUE(waitFor([&] { return !window.zeelATronEntireProcessList(); })) << "the run did not end";
    const QDir beside = QFileInfo(file).absoluteDir();
    const QString expected = beside.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(" Zeeled!"));
    // A run's window says where it wrote, and what went wrong: a run that
    // wrote elsewhere or nothing says so here (earlier runs' windows may be
    // open beside it).
    QStringList wrote;
    QString said;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<WindowZeelProgress*>(widget); progress && progress->isVisible()) {
            wrote << QDir::cleanPath(progress->zeelFolder);
            said += progress->warningsText() + QLatin1Char('\n');
        }
    EXPECT_TRUE(wrote.contains(QDir::cleanPath(expected)))
        << "the runs wrote to " << wrote.join(" | ").toStdString() << "; they said " << said.toStdString();
    const QString kept = beside.filePath(keptAs);
    EXPECT_TRUE(QDir().rename(expected, kept)) << said.toStdString();
    return kept;
}

// The JPEG prints in the folder, in the order of their names, each expected
// to be `size`.
inline QList<QImage> printsIn(const QString& folder, QSize size)
{
    QList<QImage> prints;
    const QDir out(folder);
    for (const QString& name : out.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        prints << QImageReader(out.filePath(name)).read().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(prints.last().size(), size) << name.toStdString();
    }
    return prints;
}

// Every attribute of an element as "name=value", sorted: an element as
// read and as written again compare whatever order the writer keeps.
inline QStringList attributesOf(const QDomElement& element)
{
    QStringList values;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int a = 0; a < attributes.size(); ++a)
        values << attributes.item(a).nodeName() + QLatin1Char('=') + attributes.item(a).nodeValue();
    values.sort();
    return values;
}

// The mean colour of a part of a picture (no colour for an empty part).
inline QColor meanOf(const QImage& picture, const QRectF& part)
{
    const QRect area = part.toAlignedRect().intersected(picture.rect());
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            r += qRed(pixel);
            g += qGreen(pixel);
            b += qBlue(pixel);
            ++n;
        }
    return n == 0 ? QColor() : QColor(int(r / n), int(g / n), int(b / n));
}

// The elements (the text between two '<') in which two writes of an album
// differ, at most eight of them and the counts when those differ; empty
// when the writes are the same.
inline std::string difference(const QString& now, const QString& expected)
{
    if (now == expected)
        return std::string();
    const QStringList a = now.split(QLatin1Char('<'));
    const QStringList b = expected.split(QLatin1Char('<'));
    QStringList lines;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()) && lines.size() < 8; ++i)
        if (a.value(i) != b.value(i))
            lines << QStringLiteral("element %1:\n  now      <%2\n  expected <%3").arg(i).arg(a.value(i), b.value(i));
    if (a.size() != b.size())
        lines << QStringLiteral("%1 elements, expected %2").arg(a.size()).arg(b.size());
    return lines.join(QLatin1Char('\n')).toStdString();
}

inline std::string difference(const QByteArray& now, const QByteArray& expected)
{
    if (now == expected)
        return std::string();
    const std::string lines = difference(QString::fromUtf8(now), QString::fromUtf8(expected));
    // Bytes that are no UTF-8 may read as the same text.
    return lines.empty() ? std::string("the bytes differ where they are no UTF-8") : lines;
}

// A file's bytes, or "<unreadable>" where it cannot be read (never bytes a
// file could hold by accident of an empty read).
inline QByteArray fileBytes(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
}

// The document without the frame records `than` lacks, each layer's
// element taken in order, and without the album's identity where `than`
// has none: a save writes the record of each photo judged the one its
// design was made with and the album's identity, and changes nothing else.
inline QByteArray withoutFrames(const QByteArray& document, const QByteArray& than)
{
    if (!than.contains(" albumIdentity=\"") && document.contains(" albumIdentity=\""))
        return withoutFrames(EarlierVersionFile::withoutIdentity(document), than);
    static const QRegularExpression layer(QStringLiteral("<layer [^>]*>"));
    static const QRegularExpression frame(QStringLiteral(" uprightFrame=\"[^\"]*\""));
    QStringList others;
    for (auto m = layer.globalMatch(QString::fromUtf8(than)); m.hasNext();)
        others << m.next().captured();
    const QString text = QString::fromUtf8(document);
    QString out;
    qsizetype at = 0;
    qsizetype i = 0;
    for (auto m = layer.globalMatch(text); m.hasNext(); ++i) {
        const QRegularExpressionMatch match = m.next();
        QString element = match.captured();
        if (i >= others.size() || !others[i].contains(frame))
            element.remove(frame);
        out += text.mid(at, match.capturedStart() - at) + element;
        at = match.capturedEnd();
    }
    return (out + text.mid(at)).toUtf8();
}

// The JPEG's bytes with the byte order of its EXIF block's TIFF header
// spoiled: the block is there, its directories cannot be read. Empty when
// the file has no such block.
inline QByteArray withDamagedExif(QByteArray jpeg)
{
    for (const QByteArray& order : {QByteArray("II*\0", 4), QByteArray("MM\0*", 4)}) {
        const qsizetype at = jpeg.indexOf(order);
        if (at >= 0) {
            jpeg[at] = 'X';
            jpeg[at + 1] = 'X';
            return jpeg;
        }
    }
    return QByteArray();
}

// `picture` shows, in `cell`, the largest part of a gradient photo (above)
// of `upright` pixels in the cell's shape, in the photo's middle: each of
// five parts of the cell has the red and green the photo has there, so a
// blank, squeezed or misplaced cut shows.
inline void expectMiddleCutIn(const QImage& picture, const QRectF& cell, QSize upright, int tolerance = 20)
{
    ASSERT_FALSE(upright.isEmpty());
    ASSERT_GT(cell.height(), 0);
    const double aspect = cell.width() / cell.height();
    double width = upright.width();
    double height = width / aspect;
    if (height > upright.height()) {
        height = upright.height();
        width = height * aspect;
    }
    const double fw = width / upright.width();
    const double fh = height / upright.height();
    const double left = (1 - fw) / 2;
    const double top = (1 - fh) / 2;
    for (int part = 0; part < 5; ++part) {
        const double x = part == 4 ? 0.3 : part % 2 ? 0.55 : 0.1;
        const double y = part == 4 ? 0.3 : part / 2 ? 0.55 : 0.1;
        const double side = part == 4 ? 0.4 : 0.35;
        const QRectF inside(cell.left() + cell.width() * x, cell.top() + cell.height() * y, cell.width() * side,
                            cell.height() * side);
        const QColor shown = meanOf(picture, inside);
        const double red = 255 * (left + fw * (x + side / 2));
        const double green = 255 * (top + fh * (y + side / 2));
        EXPECT_LE(std::abs(shown.red() - red), tolerance) << "part " << part << ": red " << shown.red() << ", the cut has " << red;
        EXPECT_LE(std::abs(shown.green() - green), tolerance)
            << "part " << part << ": green " << shown.green() << ", the cut has " << green;
    }
}

} // namespace AlbumTestParts
