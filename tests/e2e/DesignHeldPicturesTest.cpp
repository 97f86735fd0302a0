// The design-held table's other pictures: another picture under a photo's
// name, the photos put back after it, and the same pictures exported at
// another size or turned losslessly. See DesignHeldParts.h.
#include "DesignHeldParts.h"

namespace {

// Another picture under a photo's name is another picture: in every command
// the photo counts as one laid out on the frame the album holds of it (its
// record, or what its crop and zoom tell), so each command gives the bytes
// it gives with that photo gone and its frame recorded; the program names
// it, and no other photo, once (at opening, or, saved while the album is
// open, at the zeel); and a zeel prints it cut into its cell as the canvas
// shows it, never blank.
class DesignHeldAnotherPicture : public DesignHeld {
protected:
    // Every photo of the album's spreads and its background.
    QStringList photosOfAlbum() const
    {
        QStringList paths;
        for (const auto& spread : album()->Spreads) {
            for (const ZeelGroupPtr& group : spread->ZeelGroups)
                for (const LayerPtr& item : group->baseLayer->sublayers)
                    if (!item->isColorLayer() && !item->isTextLayer() && !item->ImagePath.isEmpty())
                        paths << item->ImagePath;
            if (spread->BGimage && !spread->BGimage->ImagePath.isEmpty())
                paths << spread->BGimage->ImagePath;
        }
        return paths;
    }

    // The document's layer elements of the photo (its crop and zoom), in
    // order.
    static QStringList layersOf(const QByteArray& document, const QString& path)
    {
        QStringList layers;
        const QString text = QString::fromUtf8(document);
        const QString named = QStringLiteral("pictureImagePath=\"%1\"").arg(path.toHtmlEscaped());
        for (qsizetype at = text.indexOf(named); at >= 0; at = text.indexOf(named, at + 1)) {
            const qsizetype from = text.lastIndexOf(QStringLiteral("<layer "), at);
            layers << text.mid(from, text.indexOf(QLatin1Char('>'), at) - from + 1);
        }
        return layers;
    }

    // The elements in which two writes differ beyond `relative` (or
    // `absolute`, where larger) in any of their numbers, their other text the
    // same: several photos of a group of unknown shape share their room by
    // shapes their crops give to their bases' rounding.
    static std::string differenceWithin(const QByteArray& now, const QByteArray& expected, double relative,
                                        double absolute = 0)
    {
        static const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.[0-9]+)?(e-?[0-9]+)?"));
        const auto split = [](const QString& text) {
            QStringList parts;
            qsizetype at = 0;
            for (QRegularExpressionMatchIterator it = number.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                parts << text.mid(at, match.capturedStart() - at) << match.captured();
                at = match.capturedEnd();
            }
            parts << text.mid(at);
            return parts;
        };
        const QStringList a = split(QString::fromUtf8(now));
        const QStringList b = split(QString::fromUtf8(expected));
        bool same = a.size() == b.size();
        for (qsizetype i = 0; same && i < a.size(); ++i) {
            if (i % 2 == 0) {
                same = a[i] == b[i];
                continue;
            }
            const double x = a[i].toDouble();
            const double y = b[i].toDouble();
            same = std::abs(x - y) <= std::max(absolute, relative * std::max({1.0, std::abs(x), std::abs(y)}));
        }
        return same ? std::string() : difference(now, expected);
    }

    // The document with the photos' layer elements left out.
    static QByteArray withoutLayersOf(const QByteArray& document, const QStringList& paths)
    {
        QString text = QString::fromUtf8(document);
        for (const QString& path : paths)
            for (const QString& layer : layersOf(document, path))
                text.replace(layer, QStringLiteral("<layer of=\"%1\"/>").arg(QFileInfo(path).fileName()));
        return text.toUtf8();
    }

    // A copy of the album file beside it that records the frames of the
    // photos as the design was made with them (the kept originals).
    QString withFramesRecorded(const QString& file, const QStringList& photos) const
    {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(in.readAll());
        for (const QString& path : photos) {
            QImageReader reader(kept.filePath(QFileInfo(path).fileName()));
            const QSize stored = reader.size();
            const bool sideways = reader.transformation() & QImageIOHandler::TransformationRotate90;
            const QSize upright = sideways ? stored.transposed() : stored;
            const QString named = QStringLiteral("pictureImagePath=\"%1\"").arg(path.toHtmlEscaped());
            EXPECT_TRUE(text.contains(named)) << path.toStdString();
            text.replace(named, named + QStringLiteral(" uprightFrame=\"%1x%2%3\"")
                                            .arg(upright.width())
                                            .arg(upright.height())
                                            .arg(sideways ? QStringLiteral(" sideways") : QString()));
        }
        const QString recorded = QFileInfo(file).dir().filePath(QStringLiteral("Recorded.Folvane"));
        EXPECT_TRUE(writeTextFile(recorded, text));
        return recorded;
    }

    // The texts asked since the `from`th that name the file.
    QStringList naming(const QString& path, int from) const
    {
        QStringList texts;
        for (const QString& text : answers.askedTexts().mid(from))
            if (text.contains(QFileInfo(path).fileName()))
                texts << text;
        return texts;
    }

    // The canvas of the spread shown against its print, in each of the
    // photos' cells: the same colours in each quarter and the middle, no
    // blank on either, and the print the middle of the picture each file
    // gives now in the cell's shape.
    void expectShownAsPrinted(const QImage& print, const QStringList& photos)
    {
        const Spread& spread = *editor()->currentSpread;
        const QImage canvas = spread.buffer.convertToFormat(QImage::Format_RGB32);
        const double scale = spread.spreadRTScale;
        ASSERT_GT(scale, 0);
        for (const ZeelGroupPtr& group : spread.ZeelGroups)
            for (const LayerPtr& item : group->baseLayer->sublayers) {
                if (!photos.contains(item->ImagePath))
                    continue;
                SCOPED_TRACE(QFileInfo(item->ImagePath).fileName().toStdString() + " on spread "
                             + std::to_string(spread.Order + 1));
                const QRectF shown(group->runTimeLeft() + item->left, group->runTimeTop() + item->top, item->Width,
                                   item->Height);
                const QRectF printed(shown.left() / scale, shown.top() / scale, shown.width() / scale,
                                     shown.height() / scale);
                for (int part = 0; part < 5; ++part) {
                    const auto inside = [part](const QRectF& cell) {
                        const double x = part == 4 ? 0.3 : part % 2 ? 0.55 : 0.1;
                        const double y = part == 4 ? 0.3 : part / 2 ? 0.55 : 0.1;
                        const double side = part == 4 ? 0.4 : 0.35;
                        return QRectF(cell.left() + cell.width() * x, cell.top() + cell.height() * y,
                                      cell.width() * side, cell.height() * side);
                    };
                    const QColor seen = AlbumTestParts::meanOf(canvas, inside(shown));
                    const QColor inPrint = AlbumTestParts::meanOf(print, inside(printed));
                    EXPECT_LE(AlbumTestParts::distance(seen, inPrint), 24)
                        << "part " << part << ": printed " << inPrint.name().toStdString() << ", shown "
                        << seen.name().toStdString();
                    EXPECT_GT(AlbumTestParts::distance(inPrint, Qt::white), 30) << "part " << part << " prints blank";
                }
                // The picture its file gives now, cut to the cell as a new
                // picture in the cell is cut: not squeezed.
                QImageReader file(item->ImagePath);
                file.setAutoTransform(true);
                AlbumTestParts::expectMiddleCutIn(print, printed, file.read().size());
            }
    }
};

TEST_P(DesignHeldAnotherPicture, CountsAsAPhotoOfUnknownShape)
{
    const Cell& cell = GetParam();
    recordFrames = cell.recorded;
    const QString file = writeAlbum(cell.album);
    const QStringList photos = replacedIn(cell.photos);
    ASSERT_FALSE(photos.isEmpty());

    // The commands on the album as its design knows those photos: gone
    // where another picture was saved before it opened under the name of
    // one photo of a group, their frames as the album holds them (an album
    // without the record is laid out as the one with it: the frames the
    // record gives those photos, and no other frame, recorded); as they
    // were where they are saved while it is open, or where several of a
    // group are (their crops are then compared with the read's).
    const bool asTheyWere = whileOpen(cell.photos) || severalOfAGroup(cell.photos);
    const bool framesToldByCrops = !asTheyWere && !cell.recorded;
    const QString designedFile = framesToldByCrops ? withFramesRecorded(file, photos) : file;
    if (!asTheyWere) {
        for (const QString& path : photos)
            ASSERT_TRUE(QFile::remove(path));
    }
    const QByteArray readAway = readAlone(designedFile);
    ASSERT_NO_FATAL_FAILURE(open(designedFile));
    const QList<QByteArray> away = runCommands(readAway, "with the photos as the design knows them",
                                               asTheyWere ? PhotoState::Present : PhotoState::Gone);
    ASSERT_NO_FATAL_FAILURE(putBack(photos));

    // The same with another picture under their names.
    const int asked = int(answers.askedTexts().size());
    ASSERT_NO_FATAL_FAILURE(breakPhotos(cell.photos));
    const QByteArray read = readAlone(file);
    EXPECT_EQ(difference(read, framesToldByCrops ? withoutFrames(readAway, {}) : readAway), std::string())
        << "the read takes the other pictures' shapes";
    ASSERT_NO_FATAL_FAILURE(open(file));
    if (whileOpen(cell.photos)) {
        ASSERT_NO_FATAL_FAILURE(replacePhotos(cell.photos));
        ASSERT_NO_FATAL_FAILURE(show(0));
    }
    ASSERT_NO_FATAL_FAILURE(walk(cell.path));
    const QByteArray walked = afterPath(cell.path, read, cell.photos);

    // A zeel: each photo prints as the canvas shows it, and is named.
    const int beforeZeel = int(answers.askedTexts().size());
    const QString printed = AlbumTestParts::zeelAndKeep(*app.wm, album()->vqp, QStringLiteral("Printed"), answers);
    QString report;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* progress = qobject_cast<WindowZeelProgress*>(widget)) {
            if (progress->isVisible())
                report = progress->warningsText();
            progress->close();
        }
    EXPECT_EQ(answers.askedTexts().size(), beforeZeel) << answers.askedTexts().mid(beforeZeel).join(" | ").toStdString();
    const QList<QImage> prints = AlbumTestParts::printsIn(printed, QSize(kAlbumWidth, kAlbumHeight));
    ASSERT_EQ(prints.size(), spreadCount);
    for (int s = 0; s < spreadCount; ++s) {
        ASSERT_NO_FATAL_FAILURE(show(s));
        expectShownAsPrinted(prints[s], photos);
    }
    // Each named once as what was found of it: at opening (or when its
    // spread was first drawn), or, saved while the album is open, by the
    // drawing that found it, if one did before the zeel; and in the zeel's
    // report.
    const QString line = whileOpen(cell.photos) ? QStringLiteral("Changed since the album was opened: ")
                                                : QStringLiteral("Does not fit its place in the album: ");
    for (const QString& path : photos) {
        const QString name = QFileInfo(path).fileName();
        EXPECT_EQ(report.count(name), 1) << name.toStdString() << " in the report: " << report.toStdString();
        EXPECT_TRUE(report.split(QLatin1Char('\n')).contains(line + QFileInfo(path).absoluteFilePath()))
            << report.toStdString();
        const qsizetype told = naming(path, std::max(asked, openedAt)).size();
        if (whileOpen(cell.photos))
            EXPECT_LE(told, 1) << name.toStdString() << ": " << answers.askedTexts().mid(asked).join(" | ").toStdString();
        else
            EXPECT_EQ(told, 1) << name.toStdString() << ": " << answers.askedTexts().mid(asked).join(" | ").toStdString();
    }
    // No other photo is named, but for its enlargement or its colour profile.
    for (const QString& path : photosOfAlbum())
        if (!photos.contains(path)) {
            EXPECT_EQ(naming(path, std::max(asked, openedAt)), QStringList()) << "another photo is named";
            for (const QString& line : report.split(QLatin1Char('\n'))) {
                if (line.contains(QFileInfo(path).fileName())) {
                    EXPECT_TRUE(line.contains(QStringLiteral("has been scaled to"))
                                || line.startsWith(QStringLiteral("Color Profile warning")))
                        << line.toStdString();
                }
            }
        }

    // Every command lays the photos out as the design knows them, and
    // writes of them what it writes of the photos as the design knows them.
    ASSERT_NO_FATAL_FAILURE(show(0));
    const QList<QByteArray> now = runCommands(walked, "with another picture", cell.photos);
    ASSERT_EQ(now.size(), away.size());
    const QList<Command> list = commands();
    for (qsizetype i = 0; i < now.size(); ++i) {
        SCOPED_TRACE(list[i].name);
        if (!asTheyWere) {
            // A frame told by a crop is the recorded frame's shape, its
            // sides to the rounding of the last bit of a cell's number.
            EXPECT_EQ(framesToldByCrops ? differenceWithin(withoutFrames(now[i], {}), withoutFrames(away[i], {}), 1e-12)
                                        : difference(withoutFrames(now[i], away[i]), away[i]),
                      std::string())
                << "laid out otherwise than the design knows it";
            continue;
        }
        const QByteArray others = withoutLayersOf(withoutFrames(now[i], away[i]), photos);
        const QByteArray asDesigned = withoutLayersOf(away[i], photos);
        EXPECT_EQ(severalOfAGroup(cell.photos) ? differenceWithin(others, asDesigned, 1e-5) : difference(others, asDesigned),
                  std::string())
            << "laid out otherwise than the design knows it";
        // Saved over while the album is open, each is measured on the frame
        // the design was made with: a command that re-crops the photo (a
        // resize of its cell) re-crops it so. Several of a group share
        // their room by the group as stored: nothing rewrites their crops.
        for (const QString& path : photos)
            EXPECT_EQ(layersOf(withoutFrames(now[i], {}), path),
                      layersOf(withoutFrames(whileOpen(cell.photos) ? away[i] : read, {}), path))
                << "the command wrote the crop otherwise than of the photo as the design knows it";
    }
}

const Cell kAnotherPictureCells[] = {
    {"DesignedSquareForTurned", AlbumKind::Designed, PhotoState::SquareForTurned, Path::PageForward, true},
    {"DesignedOtherFrameForUpright", AlbumKind::Designed, PhotoState::OtherFrameForUpright, Path::Open, true},
    {"DesignedSquareForTurnedSaveAsThenNewFile", AlbumKind::Designed, PhotoState::SquareForTurned,
     Path::SaveAsThenNewFile, true},
    {"DesignedOtherFrameForUprightCopiedWithCp", AlbumKind::Designed, PhotoState::OtherFrameForUpright,
     Path::CopiedWithCp, true},
    {"DesignedSquareWhileOpen", AlbumKind::Designed, PhotoState::SquareWhileOpen, Path::PageForward},
    {"DesignedOtherFrameWhileOpen", AlbumKind::Designed, PhotoState::OtherFrameWhileOpen, Path::Open},
    {"DesignedOtherWayWhileOpen", AlbumKind::Designed, PhotoState::OtherWayWhileOpen, Path::PageBackward},
    {"GeneratedSquareForTurned", AlbumKind::Generated, PhotoState::SquareForTurned, Path::Open, true},
    {"GeneratedOtherFrameWhileOpen", AlbumKind::Generated, PhotoState::OtherFrameWhileOpen, Path::PageForward},
    // Without the record, between two openings: the crops and the zooms the
    // album gives tell, after a save, a save as, a copy and every photo
    // touched alike.
    {"DesignedSquareForTurnedWithoutRecord", AlbumKind::Designed, PhotoState::SquareForTurned, Path::PageForward},
    {"DesignedSquareForTurnedWithoutRecordSavedThenOpened", AlbumKind::Designed, PhotoState::SquareForTurned,
     Path::SavedThenOpened},
    {"DesignedOtherFrameForUprightWithoutRecordCopiedWithCp", AlbumKind::Designed, PhotoState::OtherFrameForUpright,
     Path::CopiedWithCp},
    {"DesignedOtherFrameForUprightWithoutRecordEveryPhotoTouched", AlbumKind::Designed,
     PhotoState::OtherFrameForUpright, Path::EveryPhotoTouched},
    {"DesignedTurnedForUprightWithoutRecordSaveAsThenNewFile", AlbumKind::Designed, PhotoState::TurnedForUpright,
     Path::SaveAsThenNewFile},
    {"GeneratedSquareForTurnedWithoutRecord", AlbumKind::Generated, PhotoState::SquareForTurned, Path::Open},
    {"GeneratedTurnedForUprightWithoutRecordPageForward", AlbumKind::Generated, PhotoState::TurnedForUpright,
     Path::PageForward},
    // Two or three photos of one group, with the record and without.
    {"DesignedSquaresForAGroup", AlbumKind::Designed, PhotoState::SquaresForAGroup, Path::PageForward, true},
    {"DesignedSquaresForAGroupWithoutRecord", AlbumKind::Designed, PhotoState::SquaresForAGroup, Path::PageScattered},
    {"DesignedSquaresForAGroupWithoutRecordCopiedWithCp", AlbumKind::Designed, PhotoState::SquaresForAGroup,
     Path::CopiedWithCp},
    {"DesignedOtherWayForAGroup", AlbumKind::Designed, PhotoState::OtherWayForAGroup, Path::Open, true},
    {"DesignedOtherWayForAGroupWithoutRecordSaveAsThenNewFile", AlbumKind::Designed, PhotoState::OtherWayForAGroup,
     Path::SaveAsThenNewFile},
    // The album of stale group indices and a layer naming no photo.
    {"StaleIndicesSquareForTurnedWithoutRecordSavedThenOpened", AlbumKind::StaleIndices, PhotoState::SquareForTurned,
     Path::SavedThenOpened},
    {"StaleIndicesSquareForTurned", AlbumKind::StaleIndices, PhotoState::SquareForTurned, Path::PageForward, true},
    // The album of crops of every kind, through every group command,
    // without the record: hand-written crops replaced by pictures standing
    // the other way (after three saves) and by exports off the rule.
    {"CroppedOtherWayForUprightWithoutRecordSavedThreeTimes", AlbumKind::Cropped, PhotoState::OtherWayForUpright,
     Path::SavedThreeTimes},
    {"CroppedExportedOffTheRuleWithoutRecord", AlbumKind::Cropped, PhotoState::ExportedOffTheRule, Path::Open},
    {"CroppedExportedOffTheRuleWithoutRecordSaveAsElsewhere", AlbumKind::Cropped, PhotoState::ExportedOffTheRule,
     Path::SaveAsElsewhere},
    {"CroppedTagTurned", AlbumKind::Cropped, PhotoState::TagTurned, Path::Open, true},
    {"CroppedTagTurnedWithoutRecord", AlbumKind::Cropped, PhotoState::TagTurned, Path::PageForward},
    {"CroppedSquareForTurned", AlbumKind::Cropped, PhotoState::SquareForTurned, Path::PageScattered, true},
    {"CroppedSquareForTurnedWithoutRecord", AlbumKind::Cropped, PhotoState::SquareForTurned, Path::Open},
};

INSTANTIATE_TEST_SUITE_P(Cells, DesignHeldAnotherPicture, ::testing::ValuesIn(kAnotherPictureCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

// The files the design was made with, put back while the album is open
// after other pictures (or the same ones at another size) stood under their
// names when it was read, are the photos: none is named again (nor said to
// have changed since the album was opened), the zeel prints the album as
// with them from the start, and every command gives the bytes it gives on
// the album as designed.
class DesignHeldPutBack : public DesignHeldAnotherPicture {
protected:
    // Every spread's print of a zeel of the album open, the run's report.
    QList<QImage> printAll(QString* report)
    {
        const QString printed = AlbumTestParts::zeelAndKeep(*app.wm, album()->vqp,
                                                            QStringLiteral("Printed %1").arg(++runs), answers);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<WindowZeelProgress*>(widget)) {
                if (progress->isVisible() && report)
                    *report = progress->warningsText();
                progress->close();
            }
        // At the album's size as it is now (Change Album Size gives another).
        return AlbumTestParts::printsIn(printed, QSize(int(album()->Width()), int(album()->Height())));
    }

    // Every spread prints as it did, to a JPEG's noise in each pixel.
    static void expectPrintedAlike(const QList<QImage>& prints, const QList<QImage>& expected, const char* when)
    {
        ASSERT_EQ(prints.size(), expected.size());
        for (qsizetype s = 0; s < prints.size(); ++s) {
            ASSERT_EQ(prints[s].size(), expected[s].size());
            qint64 differing = 0;
            for (int y = 0; y < prints[s].height(); ++y)
                for (int x = 0; x < prints[s].width(); ++x)
                    if (JpegFixtures::channelDistance(prints[s].pixel(x, y), expected[s].pixel(x, y)) > 8)
                        ++differing;
            EXPECT_EQ(differing, 0) << "spread " << s + 1 << " prints otherwise " << when;
        }
    }

    // The report's lines that name the photos tell at most their
    // enlargement or their colour profile.
    static void expectOnlyScaledIn(const QString& report, const QStringList& photos)
    {
        for (const QString& path : photos)
            for (const QString& line : report.split(QLatin1Char('\n')))
                if (line.contains(QFileInfo(path).fileName()))
                    EXPECT_TRUE(line.contains(QStringLiteral("has been scaled to"))
                                || line.startsWith(QStringLiteral("Color Profile warning")))
                        << line.toStdString();
    }

    // The photos put back since the `from`th question are not named, and a
    // zeel prints every spread as `expected`, its report naming them only
    // for their enlargement or their colour profile.
    void expectBackAsThePhotos(const QStringList& photos, int from, const QList<QImage>& expected, const char* when)
    {
        for (const QString& path : photos)
            EXPECT_EQ(naming(path, from).join(QStringLiteral(" | ")).toStdString(), std::string())
                << "the photo put back is named";
        QString report;
        const QList<QImage> prints = printAll(&report);
        expectOnlyScaledIn(report, photos);
        expectPrintedAlike(prints, expected, when);
    }

    // The cell's album written and opened as designed, every photo its
    // own: the photos to be replaced, the file as read alone, every
    // spread's print and the commands' documents.
    struct AsDesigned {
        QString file;
        QStringList photos;
        QByteArray read;
        QList<QImage> prints;
        QList<QByteArray> documents;
    };
    void openAsDesigned(const Cell& cell, AsDesigned& out)
    {
        recordFrames = cell.recorded;
        out.file = writeAlbum(cell.album);
        out.photos = replacedIn(cell.photos);
        ASSERT_FALSE(out.photos.isEmpty());
        out.read = readAlone(out.file);
        ASSERT_NO_FATAL_FAILURE(open(out.file));
        out.prints = printAll(nullptr);
        ASSERT_EQ(out.prints.size(), spreadCount);
        ASSERT_NO_FATAL_FAILURE(show(0));
        out.documents = runCommands(out.read, "as designed", PhotoState::Present);
    }
};

TEST_P(DesignHeldPutBack, IsThePhotoAgain)
{
    const Cell& cell = GetParam();
    AsDesigned asDesigned;
    ASSERT_NO_FATAL_FAILURE(openAsDesigned(cell, asDesigned));
    const auto& [file, photos, read, designedPrints, designed] = asDesigned;

    // Other pictures under their names when the album is read; the files
    // the design was made with back while it is open.
    // Each named once its spread is drawn; or, on the path that only opens
    // the album, put back before the spreads beside the first are drawn
    // (their pictures of the other files may be at hand, the strip's).
    ASSERT_NO_FATAL_FAILURE(breakPhotos(cell.photos));
    ASSERT_NO_FATAL_FAILURE(open(file));
    if (cell.path != Path::Open) {
        for (int s = 1; s < spreadCount; ++s)
            ASSERT_NO_FATAL_FAILURE(show(s));
        ASSERT_NO_FATAL_FAILURE(show(0));
        // A picture whose frame the crop fits is taken for the photo.
        for (const QString& path : photos)
            EXPECT_EQ(naming(path, openedAt).size(), samePictures(cell.photos) || fittingPictures(cell.photos) ? 0 : 1)
                << QFileInfo(path).fileName().toStdString() << " not named as it is";
    }
    const int putBackAt = int(answers.askedTexts().size());
    ASSERT_NO_FATAL_FAILURE(putBack(photos));
    ASSERT_NO_FATAL_FAILURE(walk(cell.path == Path::Open ? Path::PageForward : cell.path));
    for (int s = 0; s < spreadCount; ++s)
        ASSERT_NO_FATAL_FAILURE(show(s));
    ASSERT_NO_FATAL_FAILURE(show(0));
    EXPECT_EQ(difference(bytes(), read), std::string()) << "the photos back changed the document";
    expectBackAsThePhotos(photos, putBackAt, designedPrints, "with the photos back");

    ASSERT_NO_FATAL_FAILURE(show(0));
    const QList<QByteArray> now = runCommands(read, "with the photos back", PhotoState::Present);
    ASSERT_EQ(now.size(), designed.size());
    const QList<Command> list = commands();
    for (qsizetype i = 0; i < now.size(); ++i)
        EXPECT_EQ(difference(now[i], designed[i]), std::string()) << list[i].name << " gives other bytes";
}

const Cell kPutBackCells[] = {
    {"DesignedSquareForTurnedWithoutRecord", AlbumKind::Designed, PhotoState::SquareForTurned, Path::PageForward},
    {"DesignedOtherFrameForUpright", AlbumKind::Designed, PhotoState::OtherFrameForUpright, Path::PageForward, true},
    {"DesignedOtherFrameForUprightBeforeItsSpreadIsDrawn", AlbumKind::Designed, PhotoState::OtherFrameForUpright,
     Path::Open, true},
    {"DesignedSquareForTurnedWithoutRecordBeforeItsSpreadIsDrawn", AlbumKind::Designed, PhotoState::SquareForTurned,
     Path::Open},
    {"DesignedSquaresForAGroupWithoutRecord", AlbumKind::Designed, PhotoState::SquaresForAGroup, Path::PageBackward},
    {"GeneratedTurnedForUprightWithoutRecord", AlbumKind::Generated, PhotoState::TurnedForUpright,
     Path::PageScattered},
    // Printed from the full-size files, then the proofs back: the print
    // counts the pixels the files hold again.
    {"DesignedExportedLarger", AlbumKind::Designed, PhotoState::ExportedLarger, Path::PageForward, true},
    {"DesignedExportedSmallerWithoutRecordBeforeItsSpreadIsDrawn", AlbumKind::Designed, PhotoState::ExportedSmaller,
     Path::Open},
    // Pictures the crops fit at their zooms, taken for the photos; a
    // tag-only turn; an export off the rule.
    {"CroppedFittingPicturesWithoutRecord", AlbumKind::Cropped, PhotoState::FittingPictures, Path::PageForward},
    {"CroppedTagTurnedWithoutRecord", AlbumKind::Cropped, PhotoState::TagTurned, Path::PageScattered},
    {"CroppedExportedOffTheRuleWithoutRecord", AlbumKind::Cropped, PhotoState::ExportedOffTheRule, Path::PageBackward},
    {"CroppedTurnedExportedOffTheRule", AlbumKind::Cropped, PhotoState::TurnedExportedOffTheRule, Path::PageForward,
     true},
};

INSTANTIATE_TEST_SUITE_P(Cells, DesignHeldPutBack, ::testing::ValuesIn(kPutBackCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

// A command given while other pictures stand under the photos' names, or
// while the photos are missing, then the photos put back: nothing moves, and
// the album holds every value and prints every spread as the same command
// gives them with the photos there all along (a resize re-crops each photo
// from the frame the album knows of it, as it re-crops the photo). Only
// what the album records of the photos' frames is left aside: a command
// records a frame only of a file there that gives it.
class DesignHeldCommandedMeanwhile : public DesignHeldPutBack {};

TEST_P(DesignHeldCommandedMeanwhile, IsTheCommandWithThePhotosOnceTheyAreBack)
{
    const Cell& cell = GetParam();
    recordFrames = cell.recorded;
    const QString file = writeAlbum(cell.album);
    const QStringList photos = cell.photos == PhotoState::Gone ? failing : replacedIn(cell.photos);
    ASSERT_FALSE(photos.isEmpty());
    const auto showEvery = [this] {
        for (int s = 0; s < spreadCount; ++s)
            ASSERT_NO_FATAL_FAILURE(show(s));
        ASSERT_NO_FATAL_FAILURE(show(0));
    };
    for (const Command& command : commands()) {
        SCOPED_TRACE(command.name);
        // With the photos the design was made with.
        ASSERT_NO_FATAL_FAILURE(open(file));
        ASSERT_NO_FATAL_FAILURE(command.make());
        ASSERT_TRUE(waitForEditorAtRest(editor()));
        const QByteArray withPhotos = withoutFrames(bytes(), {});
        const QList<QImage> printedWithPhotos = printAll(nullptr);

        // Given while they are away, each spread shown first (its groups
        // have judged their photos), then the photos back.
        ASSERT_NO_FATAL_FAILURE(breakPhotos(cell.photos));
        ASSERT_NO_FATAL_FAILURE(open(file));
        ASSERT_NO_FATAL_FAILURE(showEvery());
        ASSERT_NO_FATAL_FAILURE(command.make());
        ASSERT_TRUE(waitForEditorAtRest(editor()));
        const QByteArray meanwhile = withoutFrames(bytes(), {});
        // To the rounding of the last bits of a number: a cell of a photo
        // of unknown shape takes the share the others leave, worked out in
        // another order.
        EXPECT_EQ(differenceWithin(meanwhile, withPhotos, 1e-12), std::string()) << "stored otherwise than with the photos";
        const int putBackAt = int(answers.askedTexts().size());
        ASSERT_NO_FATAL_FAILURE(putBack(photos));
        ASSERT_NO_FATAL_FAILURE(showEvery());
        EXPECT_EQ(difference(withoutFrames(bytes(), {}), meanwhile), std::string()) << "the photos back moved the design";
        expectBackAsThePhotos(photos, putBackAt, printedWithPhotos, "than with the photos there all along");
    }
}

// In the group the commands act on: the photo stored on its side turned by
// its tag alone, squares in place of it and of the photo beside it, and
// that photo missing (its frame learned when the album was first open);
// with the record and without.
const Cell kCommandedMeanwhileCells[] = {
    {"CroppedTagTurned", AlbumKind::Cropped, PhotoState::TagTurned, Path::Open, true},
    {"CroppedTagTurnedWithoutRecord", AlbumKind::Cropped, PhotoState::TagTurned, Path::Open},
    {"CroppedSquareForTurned", AlbumKind::Cropped, PhotoState::SquareForTurned, Path::Open, true},
    {"CroppedSquareForTurnedWithoutRecord", AlbumKind::Cropped, PhotoState::SquareForTurned, Path::Open},
    {"CroppedGone", AlbumKind::Cropped, PhotoState::Gone, Path::Open, true},
    {"CroppedGoneWithoutRecord", AlbumKind::Cropped, PhotoState::Gone, Path::Open},
};

INSTANTIATE_TEST_SUITE_P(Cells, DesignHeldCommandedMeanwhile, ::testing::ValuesIn(kCommandedMeanwhileCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

// The same pictures under the photos' names, exported at another size or
// turned losslessly at once (every photo of a group stored on its side),
// whatever their files' times: none is named, a zeel prints each photo's
// crop on the same part of it, and every command gives the bytes it gives
// with the files the design was made with. Where the album records no
// frames a photo is measured on the file it finds, whose whole pixels a
// command's crop is rounded to: the crops then agree to those pixels.
class DesignHeldSamePictures : public DesignHeldPutBack {};

TEST_P(DesignHeldSamePictures, AreThePhotos)
{
    const Cell& cell = GetParam();
    AsDesigned asDesigned;
    ASSERT_NO_FATAL_FAILURE(openAsDesigned(cell, asDesigned));
    const auto& [file, photos, read, designedPrints, designed] = asDesigned;

    ASSERT_NO_FATAL_FAILURE(breakPhotos(cell.photos));
    EXPECT_EQ(difference(readAlone(file), read), std::string()) << "the read takes the pictures otherwise";
    ASSERT_NO_FATAL_FAILURE(open(file));
    const int from = openedAt;
    ASSERT_NO_FATAL_FAILURE(walk(cell.path));
    const QByteArray walked = afterPath(cell.path, read, cell.photos);
    QString report;
    const QList<QImage> prints = printAll(&report);
    ASSERT_EQ(prints.size(), designedPrints.size());
    for (const QString& path : photos) {
        EXPECT_EQ(naming(path, from), QStringList()) << "the same picture is named";
        for (const QString& line : report.split(QLatin1Char('\n')))
            if (line.contains(QFileInfo(path).fileName()))
                EXPECT_TRUE(line.contains(QStringLiteral("has been scaled to"))
                            || line.startsWith(QStringLiteral("Color Profile warning")))
                    << line.toStdString();
    }
    // Each photo's cell prints the same part of its picture: the same
    // colours in each of its quarters and its middle.
    for (int s = 0; s < spreadCount; ++s) {
        ASSERT_NO_FATAL_FAILURE(show(s));
        const Spread& spread = *editor()->currentSpread;
        for (const ZeelGroupPtr& group : spread.ZeelGroups)
            for (const LayerPtr& item : group->baseLayer->sublayers) {
                if (!photos.contains(item->ImagePath))
                    continue;
                const double scale = spread.spreadRTScale;
                ASSERT_GT(scale, 0);
                const QRectF cell((group->runTimeLeft() + item->left) / scale, (group->runTimeTop() + item->top) / scale,
                                  item->Width / scale, item->Height / scale);
                for (int part = 0; part < 5; ++part) {
                    const double x = part == 4 ? 0.3 : part % 2 ? 0.55 : 0.1;
                    const double y = part == 4 ? 0.3 : part / 2 ? 0.55 : 0.1;
                    const double side = part == 4 ? 0.4 : 0.35;
                    const QRectF inside(cell.left() + cell.width() * x, cell.top() + cell.height() * y,
                                        cell.width() * side, cell.height() * side);
                    EXPECT_LE(AlbumTestParts::distance(AlbumTestParts::meanOf(prints[s], inside),
                                                       AlbumTestParts::meanOf(designedPrints[s], inside)),
                              8)
                        << QFileInfo(item->ImagePath).fileName().toStdString() << " part " << part << " on spread "
                        << s + 1;
                }
            }
    }

    ASSERT_NO_FATAL_FAILURE(show(0));
    const QList<QByteArray> now = runCommands(walked, "with the same pictures", cell.photos);
    ASSERT_EQ(now.size(), designed.size());
    const QList<Command> list = commands();
    // A basis unit is at most three pixels of a photo half as large; the
    // frame a command records of a photo is the file's it was measured on.
    const bool toThePixel = !recordFrames && cell.photos != PhotoState::TurnedLosslesslyInAGroup;
    for (qsizetype i = 0; i < now.size(); ++i)
        EXPECT_EQ(toThePixel ? differenceWithin(withoutFrames(now[i], {}), withoutFrames(designed[i], {}), 1e-9, 3)
                             : difference(withoutFrames(now[i], designed[i]), designed[i]),
                  std::string())
            << list[i].name << " gives other bytes";
}

const Cell kSamePictureCells[] = {
    {"DesignedExportedLarger", AlbumKind::Designed, PhotoState::ExportedLarger, Path::PageForward, true},
    {"DesignedExportedLargerWithoutRecordSavedThenOpened", AlbumKind::Designed, PhotoState::ExportedLarger,
     Path::SavedThenOpened},
    {"DesignedExportedSmallerCopiedWithCp", AlbumKind::Designed, PhotoState::ExportedSmaller, Path::CopiedWithCp, true},
    {"DesignedExportedSmallerWithoutRecordEveryPhotoTouched", AlbumKind::Designed, PhotoState::ExportedSmaller,
     Path::EveryPhotoTouched},
    {"GeneratedExportedSmallerWithoutRecord", AlbumKind::Generated, PhotoState::ExportedSmaller, Path::Open},
    {"DesignedTurnedLosslesslyInAGroup", AlbumKind::Designed, PhotoState::TurnedLosslesslyInAGroup,
     Path::PageScattered, true},
    {"DesignedTurnedLosslesslyInAGroupWithoutRecordSaveAsThenNewFile", AlbumKind::Designed,
     PhotoState::TurnedLosslesslyInAGroup, Path::SaveAsThenNewFile},
};

INSTANTIATE_TEST_SUITE_P(Cells, DesignHeldSamePictures, ::testing::ValuesIn(kSamePictureCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

// An album saved before the frame record, first saved (by the cell's path)
// with another picture, a picture its crops fit, the same picture off the
// rule or a photo missing under the photos' names: the save records the
// frames the album proves (the cell lists whose), and nothing of the
// pictures in the photos' place (saved before with the photos there, the
// records it wrote stay as they were). With the photos back the album opened
// again is the album never saved while they were away, in every stored
// value and every print, and none is named.
class DesignHeldSavedAway : public DesignHeldPutBack {
protected:
    // The file names of the photos whose layers the file records the frame
    // of, in its order.
    static std::string recordsIn(const QString& file)
    {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QDomDocument document;
        EXPECT_TRUE(document.setContent(in.readAll()));
        QStringList names;
        const QDomNodeList layers = document.elementsByTagName(QStringLiteral("layer"));
        for (int i = 0; i < layers.size(); ++i) {
            const QDomElement layer = layers.at(i).toElement();
            if (layer.hasAttribute(QStringLiteral("uprightFrame")))
                names << QFileInfo(layer.attribute(QStringLiteral("pictureImagePath"))).completeBaseName();
        }
        return names.join(QLatin1Char(' ')).toStdString();
    }
};

TEST_P(DesignHeldSavedAway, IsTheAlbumNeverSavedAwayOnceThePhotosAreBack)
{
    const Cell& cell = GetParam();
    ASSERT_FALSE(cell.recorded);
    ASSERT_TRUE(cell.records);
    ASSERT_TRUE(saves(cell.path));
    const QString file = writeAlbum(cell.album);
    const QStringList photos = cell.photos == PhotoState::Gone || cell.photos == PhotoState::Present
                                   ? failing
                                   : replacedIn(cell.photos);
    ASSERT_FALSE(photos.isEmpty());

    // Never saved while they were away: every spread shown, and printed.
    const QByteArray read = readAlone(file);
    ASSERT_NO_FATAL_FAILURE(open(file));
    for (int s = 0; s < spreadCount; ++s)
        ASSERT_NO_FATAL_FAILURE(show(s));
    const QByteArray neverAway = bytes();
    const QList<QImage> neverAwayPrints = printAll(nullptr);
    ASSERT_EQ(neverAwayPrints.size(), spreadCount);
    // Saved once with every photo there: the records it writes are never
    // written again from the files swapped since.
    QByteArray savedBefore = read;
    if (cell.path == Path::SwappedBetweenSaves) {
        ASSERT_EQ(app.wm->SaveProjectShared(), SaveResult::Saved);
        savedBefore = readAlone(file);
    }

    ASSERT_NO_FATAL_FAILURE(breakPhotos(cell.photos));
    ASSERT_NO_FATAL_FAILURE(open(file));
    ASSERT_NO_FATAL_FAILURE(walk(Path::PageForward));
    ASSERT_NO_FATAL_FAILURE(walk(cell.path));
    const QString saved = album()->vqp;
    EXPECT_EQ(recordsIn(saved), cell.records) << "the photos whose frames the save records";
    expectJudgedFramesRecorded(savedBefore, cell.photos);

    ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
    ASSERT_NO_FATAL_FAILURE(putBack(photos));
    ASSERT_NO_FATAL_FAILURE(open(saved));
    for (int s = 0; s < spreadCount; ++s)
        ASSERT_NO_FATAL_FAILURE(show(s));
    ASSERT_NO_FATAL_FAILURE(show(0));
    EXPECT_EQ(difference(withoutFrames(bytes(), neverAway), neverAway), std::string())
        << "the album saved while the photos were away holds other values";
    expectBackAsThePhotos(photos, openedAt, neverAwayPrints, "than the album never saved while the photos were away");
}

// The album of crops of every kind: its photos' files are photo00 to
// photo08 (see writeCropped). The crops in the middle of their photos
// (photo00 to photo02), those written by hand (photo04, photo05) and the
// upright photo's zoomed to its width (photo06) prove their frames; the
// others, zoomed to the long side of a photo stored lying, fit pictures of
// other shapes as well. A group holding another picture records nothing,
// and a picture the crop merely fits (photo00, photo01 replaced) is never
// recorded.
const Cell kSavedAwayCells[] = {
    {"CroppedPresent", AlbumKind::Cropped, PhotoState::Present, Path::SavedThenOpened, false,
     "photo00 photo01 photo02 photo04 photo05 photo06"},
    {"CroppedFittingPictures", AlbumKind::Cropped, PhotoState::FittingPictures, Path::SavedThenOpened, false,
     "photo02 photo04 photo05 photo06"},
    {"CroppedFittingPicturesSavedThreeTimes", AlbumKind::Cropped, PhotoState::FittingPictures, Path::SavedThreeTimes,
     false, "photo02 photo04 photo05 photo06"},
    {"CroppedSquareForTurned", AlbumKind::Cropped, PhotoState::SquareForTurned, Path::SavedThenOpened, false,
     "photo04 photo05"},
    {"CroppedTagTurned", AlbumKind::Cropped, PhotoState::TagTurned, Path::SavedThenOpened, false,
     "photo04 photo05 photo06"},
    {"CroppedOtherWayForUprightSaveAsElsewhere", AlbumKind::Cropped, PhotoState::OtherWayForUpright,
     Path::SaveAsElsewhere, false, "photo00 photo01 photo02 photo06"},
    {"CroppedExportedOffTheRule", AlbumKind::Cropped, PhotoState::ExportedOffTheRule, Path::SavedThenOpened, false,
     "photo00 photo01 photo02 photo06"},
    // Saved with the photos there, then with the pictures in their place:
    // the records of the first save stay.
    {"CroppedFittingPicturesSwappedBetweenSaves", AlbumKind::Cropped, PhotoState::FittingPictures,
     Path::SwappedBetweenSaves, false, "photo00 photo01 photo02 photo04 photo05 photo06"},
    {"CroppedTagTurnedSwappedBetweenSaves", AlbumKind::Cropped, PhotoState::TagTurned, Path::SwappedBetweenSaves,
     false, "photo00 photo01 photo02 photo04 photo05 photo06"},
    // The export off the rule of the photo stored on its side, written
    // upright: its crop spans the long side, so its other side is free
    // within the crop and it is taken for the photo turned (with the record
    // it is named); never recorded.
    {"CroppedTurnedExportedOffTheRule", AlbumKind::Cropped, PhotoState::TurnedExportedOffTheRule,
     Path::SavedThenOpened, false, "photo00 photo01 photo04 photo05 photo06"},
    // Exports at half and twice the size in place: the same photos,
    // recorded at the size of the picture there.
    {"CroppedExportedSmaller", AlbumKind::Cropped, PhotoState::ExportedSmaller, Path::SavedThenOpened, false,
     "photo00 photo01 photo02 photo04 photo05 photo06"},
    {"CroppedExportedLargerSaveAsElsewhere", AlbumKind::Cropped, PhotoState::ExportedLarger, Path::SaveAsElsewhere,
     false, "photo00 photo01 photo02 photo04 photo05 photo06"},
    {"CroppedGone", AlbumKind::Cropped, PhotoState::Gone, Path::SavedThenOpened, false,
     "photo00 photo01 photo02 photo04 photo05 photo06"},
};

// The albums of every kind of item: the upright photos' crops zoomed to
// their width (photo01, photo03 of the album designed, photo20 of the
// generated one) and the crops of the group covering the right page edge to
// edge (photo17, photo18) prove their frames.
const Cell kSavedAwayOtherAlbumCells[] = {
    {"DesignedTurnedForUpright", AlbumKind::Designed, PhotoState::TurnedForUpright, Path::SavedThenOpened, false,
     "photo01 photo03 photo17 photo18"},
    {"DesignedSquareForTurnedSaveAsElsewhere", AlbumKind::Designed, PhotoState::SquareForTurned,
     Path::SaveAsElsewhere, false, "photo17 photo18"},
    {"DesignedGone", AlbumKind::Designed, PhotoState::Gone, Path::SavedThenOpened, false,
     "photo01 photo03 photo17 photo18"},
    {"DesignedTurnedLosslesslyInAGroup", AlbumKind::Designed, PhotoState::TurnedLosslesslyInAGroup,
     Path::SavedThenOpened, false, "photo01 photo03 photo17 photo18"},
    {"GeneratedSquareForTurnedSavedThreeTimes", AlbumKind::Generated, PhotoState::SquareForTurned,
     Path::SavedThreeTimes, false, "photo20"},
};

INSTANTIATE_TEST_SUITE_P(OtherAlbums, DesignHeldSavedAway, ::testing::ValuesIn(kSavedAwayOtherAlbumCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Cells, DesignHeldSavedAway, ::testing::ValuesIn(kSavedAwayCells),
                         [](const ::testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

} // namespace
