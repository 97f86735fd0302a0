// The editor's pictures within their budget: a spread is drawn at once from
// what is at hand and its photos decoded on workers, spreads far from the
// one shown give their pictures back with every crop kept, late results are
// dropped, results wait for a gesture, and an undo reads no file.
#include "support/Patience.h"
#include "../EditorTestSupport.h"
#include "../../imaging/JpegFixtures.h"

#include "app/GuiGiveWay.h"
#include "app/HandOff.h"
#include "app/ImageFileSizes.h"
#include "app/PoolStarter.h"
#include "editor/groups/DesignsRedraw.h"
#include "editor/pictures/DecodingThreads.h"
#include "editor/pictures/EditorPictures.h"
#include "editor/pictures/PicturesAtHand.h"
#include "editor/spreads/SpreadThumbnailQueue.h"
#include "model/AlphaReads.h"
#include "model/FolvaneProject.h"
#include "model/GroupHooks.h"
#include "model/LayoutCandidates.h"
#include "model/LayoutStrings.h"
#include "model/ModuleUndoRedo.h"
#include "model/OpenAlbum.h"
#include "model/PictureSource.h"
#include "model/Spread.h"
#include "model/Template.h"
#include "render/RenderCopy.h"
#include "render/RenderSetup.h"
#include "render/DisplayFlags.h"
#include "model/UndoEditorLink.h"
#include "support/ScriptedAnswers.h"
#include "widgets/ZSPopup.h"
#include "widgets/grid/WQCell.h"
#include "widgets/grid/WQGridListbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <optional>

namespace {

constexpr int kSpreads = 6;
constexpr int kPhotosPerSpread = 3;

bool waitFor(const std::function<bool()>& done, int limitMs = Patience::kMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}

// Counts the model's own picture loads made on the GUI thread: each would
// hold the window up while a file is decoded.
class GuiThreadLoads {
public:
    GuiThreadLoads()
    {
        PictureSource::install(
            [this](const QString& path, const QString& size, bool quiet, const QString& profile,
                   const PictureSource::PrintLoad&) {
                if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                    QMutexLocker locked(&m_lock);
                    m_paths << path;
                }
                return PictureSource::defaultLoadJPEG(path, size, quiet, profile);
            },
            [this](const QString& path) {
                if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                    QMutexLocker locked(&m_lock);
                    m_headers << path;
                }
                return PictureSource::defaultImageFileFrame(path);
            });
    }
    ~GuiThreadLoads() { PictureSource::restoreDefaults(); }
    QStringList paths() const
    {
        QMutexLocker locked(&m_lock);
        return m_paths;
    }
    // The files whose headers were read on the GUI thread, in order.
    QStringList headers() const
    {
        QMutexLocker locked(&m_lock);
        return m_headers;
    }

private:
    mutable QMutex m_lock;
    QStringList m_paths;
    QStringList m_headers;
};

// A photo of 2400 x 1600 decoded at a DCT reduction (never whole at the size
// of these canvases), or scaled down from such a decode to what its cell
// shows, in its shape, but never below the 100 pixels the designs grid draws
// it from.
bool reducedDecode(const LayerPtr& item)
{
    const QSize held = item->origPicture().size();
    if (PicturesAtHand::lacksPicture(*item))
        return false;
    for (int d : {2, 4, 8})
        if (held == QSize(2400 / d, 1600 / d))
            return true;
    return held.width() >= 100 && held.width() < 2400 / 2 && std::abs(held.width() * 2 - held.height() * 3) <= 3;
}

// The longer side of what the layer holds.
int heldSide(const LayerPtr& layer)
{
    const QImage held = layer->origPicture();
    return std::max(held.width(), held.height());
}

QList<double> basisCrop(const LayerPtr& item)
{
    return {item->pictureCropLeft, item->pictureCropTop, item->pictureCropWidth, item->pictureCropHeight};
}

class EditorPictures_ : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        album.setWidth(7200);
        album.setHeight(3600);
        album.DPI = 300;
        // Photos of 2400 x 1600, each file its own, each spread one group.
        for (int s = 0; s < kSpreads; ++s) {
            SpreadPtr spread = Spread::create();
            spread->vqp = &album;
            spread->Order = s;
            ZeelGroupPtr group = ZeelGroup::create();
            group->t = std::make_shared<Template>();
            group->baseLayer = Layer::create();
            for (int i = 0; i < kPhotosPerSpread; ++i) {
                const QString file = folder.filePath(QStringLiteral("s%1p%2.jpg").arg(s).arg(i));
                EXPECT_TRUE(JpegFixtures::writeFile(
                    file, JpegFixtures::encodeRgb(JpegFixtures::flat(2400, 1600, QColor::fromHsv(40 * i + 7 * s, 200, 200)), 80)));
                LayerPtr item = Layer::create();
                item->ImagePath = file;
                // On the 1280 basis, as a project file holds it.
                item->pictureCropLeft = 101.25 + i;
                item->pictureCropTop = 60.5;
                item->pictureCropWidth = 1000.125;
                item->pictureCropHeight = 666.75;
                group->baseLayer->sublayers << item;
            }
            group->LayoutCode = ModuleImage::getDefaultLayoutString(kPhotosPerSpread);
            group->setWidth(6000);
            // As the editor lays it out: each frame of its photo's crop shape.
            group->loadFullsizeTemplate();
            group->getOutputSizes(true);
            group->setHeight(group->baseLayer->Height);
            // As a project file gives them: no pictures, crops on the basis
            // (a "Medium" picture of these photos is as large as the basis).
            for (const LayerPtr& item : group->baseLayer->sublayers)
                item->blowAwayPics();
            group->left = 600;
            group->top = 900;
            spread->ZeelGroups << group;
            album.Spreads << spread;
        }
        for (const SpreadPtr& spread : album.Spreads)
            for (const LayerPtr& item : items(spread))
                readCrops.insert(item.get(), basisCrop(item));
    }
    void TearDown() override
    {
        waitFor([this] { return panel->pictures().idle(); });
        EditorFixture::TearDown();
    }

    static LayerList items(const SpreadPtr& spread) { return spread->ZeelGroups.first()->baseLayer->sublayers; }

    void open()
    {
        albumHost.album = &album;
        panel->resize(ccZeel::DesignWidth, ccZeel::DesignHeight);
        panel->show();
        QCoreApplication::processEvents();
        panel->Event_Open(&albumHost);
        panel->loadFolvaneProjectCurrentSpread(0, false);
    }

    // Opens the album with the undo history driving this editor: its canvas
    // redrawn and its pictures given back as the window's are. Uninstalled
    // when the guard goes.
    [[nodiscard]] auto openWithUndo()
    {
        auto undoEditor = std::make_shared<UndoEditor>();
        undoEditor->redrawCanvas = [this] { panel->DrawPreview(true, -1); };
        undoEditor->decodePicturesLater = [this](Spread&) { panel->picturesRestored(); };
        UndoEditorLink::install(undoEditor);
        open();
        return qScopeGuard([] { UndoEditorLink::install(nullptr); });
    }

    // Deletes the first spread's group, its photos' files added to `files`;
    // the strip then holds a thumbnail of each of them, until the guard goes.
    [[nodiscard]] auto deleteGroupWithThumbnailsAtHand(QStringList& files)
    {
        Spread& spread = *album.Spreads[0];
        for (const LayerPtr& item : items(album.Spreads[0]))
            files << item->ImagePath;
        panel->currentZG = spread.ZeelGroups.first();
        panel->deleteCurrentZG();
        const QImage thumbnail = JpegFixtures::flat(320, 213, Qt::darkCyan);
        GroupHooks::installStripLookup([files, thumbnail](const QString& path) {
            return files.contains(path) ? thumbnail : QImage();
        });
        return qScopeGuard([] { GroupHooks::installStripLookup({}); });
    }

    // Every item's frame on the spread, group by group.
    static QList<QRectF> framesOf(const Spread& spread)
    {
        QList<QRectF> all;
        for (const ZeelGroupPtr& group : spread.ZeelGroups)
            for (const LayerPtr& item : group->baseLayer->sublayers)
                all << QRectF(item->left, item->top, item->Width, item->Height);
        return all;
    }

    // Holds every decoding thread until it goes: what is sent to the workers
    // meanwhile waits.
    class HeldWorkers {
    public:
        HeldWorkers()
        {
            for (int i = 0; i < m_held; ++i)
                hold(0);
            PoolStarter::flush(DecodingThreads::pool());
        }
        ~HeldWorkers() { m_go->release(m_held); }
        HeldWorkers(const HeldWorkers&) = delete;
        HeldWorkers& operator=(const HeldWorkers&) = delete;
        // One thread does what waits with a priority above the decodes',
        // then is held again.
        void passAboveDecodes()
        {
            hold(1);
            // Held again only once it is on the pool, behind what waits now.
            PoolStarter::flush(DecodingThreads::pool());
            m_go->release(1);
        }

    private:
        void hold(int priority)
        {
            HandOff::start(DecodingThreads::pool(), [go = m_go] { go->acquire(); }, priority);
        }
        std::shared_ptr<QSemaphore> m_go = std::make_shared<QSemaphore>();
        int m_held = DecodingThreads::pool().maxThreadCount();
    };
    [[nodiscard]] static HeldWorkers holdWorkers() { return {}; }

    // Gives each of the first spread's items at `at` a fresh item in its
    // place, as an album file gives it: nothing read of its file yet. The
    // fresh items, in order.
    LayerList freshAsRead(const QList<int>& at)
    {
        LayerList& sublayers = album.Spreads[0]->ZeelGroups.first()->baseLayer->sublayers;
        LayerList fresh;
        for (int i : at) {
            const LayerPtr read = sublayers.at(i);
            LayerPtr item = Layer::create();
            item->ImagePath = read->ImagePath;
            item->pictureCropLeft = read->pictureCropLeft;
            item->pictureCropTop = read->pictureCropTop;
            item->pictureCropWidth = read->pictureCropWidth;
            item->pictureCropHeight = read->pictureCropHeight;
            item->left = read->left;
            item->top = read->top;
            item->Width = read->Width;
            item->Height = read->Height;
            sublayers[i] = item;
            fresh << item;
        }
        return fresh;
    }

    // How the photos of damageFirstSpread() are damaged.
    enum class Damage { NotAJpeg, CutInItsHeader, Empty };
    // As freshAsRead, each photo's file then damaged as a card reader's
    // leftovers are: none of them tells its frame, so nothing is at hand
    // for them.
    LayerList damageFirstSpread(const QList<std::pair<int, Damage>>& damages)
    {
        QList<int> at;
        for (const auto& damage : damages)
            at << damage.first;
        const LayerList damaged = freshAsRead(at);
        for (qsizetype i = 0; i < damaged.size(); ++i) {
            QFile file(damaged.at(i)->ImagePath);
            EXPECT_TRUE(file.open(QIODevice::ReadWrite));
            const QByteArray head = file.read(300);
            file.resize(0);
            file.seek(0);
            if (damages.at(i).second == Damage::NotAJpeg)
                file.write("This card reader lost the picture.");
            else if (damages.at(i).second == Damage::CutInItsHeader)
                file.write(head);
        }
        return damaged;
    }

    void showSettled(qint64 index)
    {
        panel->loadFolvaneProjectCurrentSpread(index, false);
        ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    }

    QTemporaryDir home;
    QDir folder{home.path()};
    FolvaneProject album;
    AlbumEditorHost albumHost;
    QHash<const Layer*, QList<double>> readCrops;
};

} // namespace

TEST_F(EditorPictures_, AShownSpreadIsDrawnAtOnceAndItsPhotosAndItsNeighboursAreDecodedOnWorkers)
{
    GuiThreadLoads loads;
    open();

    // Drawn from neutral cells of the photos' shape: nothing was decoded.
    EXPECT_FALSE(panel->currentPreviewPicture.isNull());
    for (const LayerPtr& item : items(album.Spreads[0])) {
        EXPECT_TRUE(PicturesAtHand::isNeutral(item->origPicture()));
        EXPECT_EQ(item->origPicture().size(), QSize(320, 213));
    }

    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    // Decoded at a DCT reduction for the small canvas, and drawn.
    for (int s : {0, 1})
        for (const LayerPtr& item : items(album.Spreads[s])) {
            EXPECT_TRUE(reducedDecode(item)) << "spread " << s;
        }
    // Two spreads away: not asked for.
    for (const LayerPtr& item : items(album.Spreads[2]))
        EXPECT_TRUE(item->origPicture().isNull());
    EXPECT_TRUE(loads.paths().isEmpty()) << loads.paths().join(", ").toStdString();
    EXPECT_EQ(panel->pictures().decodesStarted(), 2 * kPhotosPerSpread);
}

// A group whose 2,000 items all name one photo: the canvas decodes it once
// for them all and they share that one picture.
TEST_F(EditorPictures_, ItemsNamingOnePhotoWaitForOneDecodeAndShareItsPicture)
{
    const ZeelGroupPtr group = album.Spreads[0]->ZeelGroups.first();
    const QString photo = items(album.Spreads[0]).first()->ImagePath;
    group->baseLayer->sublayers.clear();
    for (int i = 0; i < 2000; ++i) {
        LayerPtr item = Layer::create();
        item->ImagePath = photo;
        group->baseLayer->sublayers << item;
    }
    group->LayoutCode = ModuleImage::getDefaultLayoutString(2000);
    group->loadFullsizeTemplate();
    group->getOutputSizes(true);
    for (const LayerPtr& item : group->baseLayer->sublayers)
        item->blowAwayPics();
    open();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    // One for the photo, one for each photo of the next spread.
    EXPECT_EQ(panel->pictures().decodesStarted(), 1 + kPhotosPerSpread);
    const LayerList shown = items(album.Spreads[0]);
    ASSERT_FALSE(PicturesAtHand::lacksPicture(*shown.first()));
    for (const LayerPtr& item : shown)
        ASSERT_EQ(item->origPicture().constBits(), shown.first()->origPicture().constBits());
}

// In a group of hundreds of photos each cell on the canvas is a few pixels:
// each photo holds its decode scaled down to what the designs grid draws it
// from (100 pixels on the longer side), not its decode at an eighth (300 x
// 200 for these photos, 240 KB), and the photos sharing a file share that
// picture.
TEST_F(EditorPictures_, PhotosInTinyCellsHoldNoMoreThanTheDesignsGridDrawsThemFrom)
{
    const ZeelGroupPtr group = album.Spreads[0]->ZeelGroups.first();
    const LayerList photos = items(album.Spreads[0]);
    group->baseLayer->sublayers.clear();
    for (int i = 0; i < 600; ++i) {
        LayerPtr item = Layer::create();
        item->ImagePath = photos.at(i % photos.size())->ImagePath;
        group->baseLayer->sublayers << item;
    }
    // Thirty columns of twenty.
    group->LayoutCode = QStringList(30, QStringLiteral("20")).join(QLatin1Char('|'));
    group->loadFullsizeTemplate();
    group->getOutputSizes(true);
    for (const LayerPtr& item : group->baseLayer->sublayers)
        item->blowAwayPics();
    open();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    const LayerList shown = items(album.Spreads[0]);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QImage held = shown.at(i)->origPicture();
        ASSERT_EQ(held.size(), QSize(100, 67)) << "item " << i;
        ASSERT_EQ(held.constBits(), shown.at(i % photos.size())->origPicture().constBits()) << "item " << i;
    }
}

TEST_F(EditorPictures_, PagingKeepsTheShownSpreadAndItsNeighboursAndReleasesTheRestKeepingEveryCrop)
{
    GuiThreadLoads loads;
    open();
    for (qint64 shown = 0; shown < kSpreads; ++shown) {
        SCOPED_TRACE("spread " + std::to_string(shown + 1) + " shown");
        showSettled(shown);
        for (qint64 s = 0; s < kSpreads; ++s)
            for (const LayerPtr& item : items(album.Spreads[s])) {
                if (std::abs(s - shown) <= 1 && s <= shown + 1) {
                    EXPECT_TRUE(reducedDecode(item)) << "kept spread " << s + 1 << " holds " << item->origPicture().width() << " x " << item->origPicture().height();
                } else if (s < shown) {
                    EXPECT_LE(heldSide(item), 320) << "released spread " << s + 1;
                }
                // Whatever it holds, the crop is the one the file gave.
                EXPECT_EQ(basisCrop(item), readCrops.value(item.get())) << "spread " << s + 1;
            }
    }
    EXPECT_TRUE(loads.paths().isEmpty()) << loads.paths().join(", ").toStdString();
}

TEST_F(EditorPictures_, ASpreadLeftBehindIsScaledDownOnAWorkerUnlessShownAgainOrGivenAnotherPicture)
{
    GuiThreadLoads loads;
    open();
    showSettled(0);
    // The strip has no thumbnail of these photos: a release scales down
    // each picture above the released size, here behind the decoding
    // threads held.
    QHash<const Layer*, qint64> decoded;
    for (qint64 s : {0, 1})
        for (const LayerPtr& item : items(album.Spreads[s]))
            if (heldSide(item) > 320)
                decoded.insert(item.get(), item->origPicture().cacheKey());
    ASSERT_FALSE(decoded.isEmpty()) << "no photo decoded above the released size";
    const auto decodesKept = [&] {
        for (qint64 s : {0, 1})
            for (const LayerPtr& item : items(album.Spreads[s]))
                if (decoded.contains(item.get()) && decoded.value(item.get()) != item->origPicture().cacheKey())
                    return false;
        return true;
    };
    {
        auto held = holdWorkers();
        panel->loadFolvaneProjectCurrentSpread(3, false);
        EXPECT_TRUE(decodesKept()) << "the window scaled them down";
        // Shown again before the scaled pictures come: they are not taken.
        panel->loadFolvaneProjectCurrentSpread(0, false);
    }
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    EXPECT_TRUE(decodesKept()) << "a spread shown again took its scaled-down pictures";

    // Pictures larger than their cells need, as a drop gives them; one is
    // given another picture while its old one is scaled: it keeps it.
    const QImage given = JpegFixtures::flat(1200, 800, Qt::darkRed);
    for (qint64 s : {0, 1})
        for (const LayerPtr& item : items(album.Spreads[s]))
            item->setPwithoutshanking(given);
    const LayerPtr regiven = items(album.Spreads[0]).first();
    const QImage other = JpegFixtures::flat(900, 600, Qt::darkBlue);
    {
        auto held = holdWorkers();
        panel->loadFolvaneProjectCurrentSpread(3, false);
        regiven->setPwithoutshanking(other);
    }
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    EXPECT_EQ(regiven->origPicture().cacheKey(), other.cacheKey());
    for (qint64 s : {0, 1})
        for (const LayerPtr& item : items(album.Spreads[s])) {
            if (item != regiven)
                EXPECT_LE(heldSide(item), 320) << "released spread " << s + 1;
            EXPECT_EQ(basisCrop(item), readCrops.value(item.get())) << "spread " << s + 1;
        }
    EXPECT_TRUE(loads.paths().isEmpty()) << loads.paths().join(", ").toStdString();
}

TEST_F(EditorPictures_, APhotoWhoseFileTellsNoFrameIsDecodedOnAWorkerAndItsGroupKeepsItsLayout)
{
    const LayerList damaged = damageFirstSpread({{1, Damage::NotAJpeg}, {2, Damage::CutInItsHeader}});
    GuiThreadLoads loads;
    ScriptedAnswers answers;
    open();
    const QList<QRectF> drawn = framesOf(*album.Spreads[0]);
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(loads.paths().isEmpty()) << loads.paths().join(", ").toStdString();
    for (const LayerPtr& item : damaged) {
        EXPECT_TRUE(item->photoMissing()) << item->ImagePath.toStdString();
        EXPECT_NE(item->photoFault(), PhotoFault::None) << item->ImagePath.toStdString();
    }
    // Laid out as a photo of unknown shape from the first drawing on: the
    // decode's word changes no frame.
    EXPECT_EQ(framesOf(*album.Spreads[0]), drawn);
}

// A photo's picture that comes before its damaged neighbours' decodes have
// said what they are: the cells drawn again for it leave the neighbours'
// empty, as the whole drawing does, and read none of their files.
TEST_F(EditorPictures_, APictureThatComesBeforeItsDamagedNeighboursWordReadsNoneOfTheirFiles)
{
    const LayerList damaged = damageFirstSpread({{1, Damage::NotAJpeg}, {2, Damage::CutInItsHeader}});
    GuiThreadLoads loads;
    ScriptedAnswers answers;
    const LayerPtr first = items(album.Spreads[0]).first();
    {
        // Nothing decoded comes while the spread is shown.
        const auto held = holdWorkers();
        open();
        QCoreApplication::processEvents();
        for (const LayerPtr& item : damaged)
            ASSERT_FALSE(item->photoMissing()) << "its decode came already";
        const int cells = panel->cellsRedrawnOnArrival();
        const int whole = panel->arrivalsRedrawnWhole();
        emit panel->pictures().picturesArrived({}, {first.get()}, true);
        ASSERT_TRUE(waitFor([&] {
            return panel->cellsRedrawnOnArrival() > cells || panel->arrivalsRedrawnWhole() > whole;
        }));
        EXPECT_TRUE(loads.paths().isEmpty()) << loads.paths().join(", ").toStdString();
    }
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    for (const LayerPtr& item : damaged)
        EXPECT_TRUE(item->photoMissing()) << item->ImagePath.toStdString();
    EXPECT_TRUE(loads.paths().isEmpty()) << loads.paths().join(", ").toStdString();
}

// The photographer pages on while the spreads left behind are still scaled
// down: each showing releases them again, and each of their pictures is
// scaled once all the same, ahead of no other copy of itself. The album
// opened again meanwhile (its spreads the same) takes what came only for a
// spread it no longer keeps.
TEST_F(EditorPictures_, PagingOnWhileSpreadsAreScaledDownScalesEachPictureOnceAndAReopeningKeepsWhatItShows)
{
    GuiThreadLoads loads;
    open();
    showSettled(1);
    // Pictures larger than their cells need, as a drop gives them.
    const QColor given(Qt::darkRed);
    for (qint64 s : {0, 1, 2})
        for (const LayerPtr& item : items(album.Spreads[s]))
            item->setPwithoutshanking(JpegFixtures::flat(1200, 800, given));
    const auto shows = [](const LayerPtr& item) {
        const QImage held = item->origPicture();
        return held.pixelColor(held.width() / 2, held.height() / 2);
    };
    const int before = panel->pictures().scalingsStarted();
    {
        auto held = holdWorkers();
        for (int turn = 0; turn < 3; ++turn)
            for (qint64 index : {4, 5})
                panel->loadFolvaneProjectCurrentSpread(index, false);
        EXPECT_EQ(panel->pictures().scalingsStarted() - before, 3 * kPhotosPerSpread);
        // The album opened again shows its first spread: the first two are
        // kept, the third is not.
        panel->clearForNewProject();
        panel->LoadFolvaneProject();
    }
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    // The spreads kept hold their photos' decodes, not the pictures scaled
    // for them before the reopening.
    for (qint64 s : {0, 1})
        for (const LayerPtr& item : items(album.Spreads[s])) {
            EXPECT_TRUE(reducedDecode(item)) << "kept spread " << s + 1;
            EXPECT_NE(shows(item), given) << "kept spread " << s + 1;
        }
    for (const LayerPtr& item : items(album.Spreads[2])) {
        EXPECT_LE(heldSide(item), 320) << "released spread 3";
        EXPECT_EQ(shows(item), given) << "released spread 3";
        EXPECT_EQ(basisCrop(item), readCrops.value(item.get()));
    }
    EXPECT_EQ(panel->pictures().scalingsStarted() - before, 3 * kPhotosPerSpread);
    EXPECT_TRUE(loads.paths().isEmpty()) << loads.paths().join(", ").toStdString();
}

// The photographer copies the good files back over damaged ones and opens
// the album again: they show, nothing remembering how they failed, with the
// crops the album file gave.
TEST_F(EditorPictures_, DamagedPhotosPutBackShowOnceTheAlbumIsOpenedAgain)
{
    QList<QByteArray> good;
    for (int i : {0, 1, 2}) {
        QFile file(items(album.Spreads[0]).at(i)->ImagePath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        good << file.readAll();
    }
    const LayerList damaged = damageFirstSpread(
        {{0, Damage::NotAJpeg}, {1, Damage::CutInItsHeader}, {2, Damage::Empty}});
    QList<QList<double>> cropsRead;
    for (const LayerPtr& item : damaged)
        cropsRead << basisCrop(item);
    GuiThreadLoads loads;
    ScriptedAnswers answers;
    open();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    for (const LayerPtr& item : damaged)
        ASSERT_TRUE(item->photoMissing()) << item->ImagePath.toStdString();
    for (qsizetype i = 0; i < damaged.size(); ++i)
        ASSERT_TRUE(JpegFixtures::writeFile(damaged.at(i)->ImagePath, good.at(i)));

    const LayerList reread = freshAsRead({0, 1, 2});
    panel->clearForNewProject();
    panel->LoadFolvaneProject();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    for (qsizetype i = 0; i < reread.size(); ++i) {
        const LayerPtr& item = reread.at(i);
        SCOPED_TRACE(item->ImagePath.toStdString());
        EXPECT_FALSE(item->photoMissing());
        EXPECT_EQ(item->photoFault(), PhotoFault::None);
        EXPECT_TRUE(reducedDecode(item)) << "holds " << item->origPicture().width();
        EXPECT_EQ(basisCrop(item), cropsRead.at(i));
    }
    EXPECT_TRUE(loads.paths().isEmpty()) << loads.paths().join(", ").toStdString();
}

TEST_F(EditorPictures_, DecodesForASpreadNoLongerKeptAreDroppedWhenTheyCome)
{
    open();
    // Paged on before anything arrived.
    for (qint64 s = 1; s < kSpreads; ++s)
        panel->loadFolvaneProjectCurrentSpread(s, false);
    ASSERT_TRUE(waitFor([this] { return panel->pictures().idle(); }));
    QCoreApplication::processEvents();
    for (qint64 s = 0; s < kSpreads - 2; ++s)
        for (const LayerPtr& item : items(album.Spreads[s]))
            EXPECT_LE(heldSide(item), 320) << "spread " << s + 1;
    for (const LayerPtr& item : items(album.Spreads[kSpreads - 1]))
        EXPECT_TRUE(reducedDecode(item)) << "holds " << item->origPicture().width() << " x " << item->origPicture().height();
}

TEST_F(EditorPictures_, DecodedPicturesWaitWhileAGestureWorksOnThePictures)
{
    panel->inMouseDown = true;
    open();
    ASSERT_TRUE(waitFor([this] { return panel->pictures().decodesStarted() >= kPhotosPerSpread; }));
    // Long enough for the decodes to be done.
    waitFor([] { return false; }, 1500);
    for (const LayerPtr& item : items(album.Spreads[0]))
        EXPECT_TRUE(PicturesAtHand::isNeutral(item->origPicture()));
    EXPECT_FALSE(panel->picturesSettled());

    panel->inMouseDown = false;
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled(); }));
    for (const LayerPtr& item : items(album.Spreads[0]))
        EXPECT_TRUE(reducedDecode(item)) << "holds " << item->origPicture().width() << " x " << item->origPicture().height();
}

// Whether the photo is drawn from at least as many of its picture's pixels
// as its cell shows on the canvas (a pixel spared for the rounding), or
// from the whole of its file where even that is fewer.
bool drawnSharp(const ZeelGroup& group, const Layer& item, std::string& why)
{
    const QRectF cut = item.cropOnPicture();
    const QSizeF cell(item.Width * group.runTimeScale(), item.Height * group.runTimeScale());
    const QSize held = item.origPicture().size();
    why = "cut " + std::to_string(cut.width()) + " x " + std::to_string(cut.height()) + " of " +
          std::to_string(held.width()) + " x " + std::to_string(held.height()) + " for a cell of " +
          std::to_string(cell.width()) + " x " + std::to_string(cell.height());
    if (PicturesAtHand::lacksPicture(item))
        return false;
    if (held == QSize(2400, 1600))
        return true;
    return cut.width() + 1 >= cell.width() && cut.height() + 1 >= cell.height();
}

// Every edit that shows a photo larger than the picture it holds has it
// decoded again at its new size once it ends, on the workers, as an
// opening decodes it: the zoom knob (let go inside its group or outside,
// where it records no state; dragged again before the decode the first
// drag asked for came), a handle of the group, the crop
// commands (a square crop of these landscape photos, the fill to the
// bleed), Max Page and Max Spread.
TEST_F(EditorPictures_, AnEditThatShowsAPhotoLargerHasItDecodedAtItsNewSizeOnceItEnds)
{
    enum class Edit {
        Knob,
        KnobTwiceBeforeItsDecode,
        KnobLetGoOutside,
        Handle,
        CropSquare,
        FillPageBleed,
        MaxPage,
        MaxSpread
    };
    const std::pair<const char*, Edit> edits[] = {
        {"the zoom knob dragged 35 points right", Edit::Knob},
        {"the zoom knob dragged 10 points, then 25 more before the first drag's decode came",
         Edit::KnobTwiceBeforeItsDecode},
        {"the bottom-right handle dragged out with Shift", Edit::Handle},
        {"Crop Square", Edit::CropSquare},
        {"the fill to the page's bleed", Edit::FillPageBleed},
        {"Max Page", Edit::MaxPage},
        {"Max Spread", Edit::MaxSpread},
        // Last: it records no undo state to go back from.
        {"the zoom knob dragged 35 points right and let go outside the group", Edit::KnobLetGoOutside},
    };
    // The group two thirds of the page wide at its left: each edit shows its
    // photos larger.
    {
        const ZeelGroupPtr group = album.Spreads[0]->ZeelGroups.first();
        group->setWidth(2400);
        group->loadFullsizeTemplate();
        group->getOutputSizes(true);
        group->setHeight(group->baseLayer->Height);
        group->left = 300;
        group->top = 300;
    }
    OpenAlbum::install([] { return std::optional<OpenAlbum::Size>(OpenAlbum::Size{7200, 3600, 0, 300}); });
    const auto noAlbumSize = qScopeGuard([] { OpenAlbum::install({}); });
    GuiThreadLoads loads;
    const auto undoInstalled = openWithUndo();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    Spread& spread = *album.Spreads[0];
    EditorCanvas* canvas = panel->CanvasPreview();
    const auto atPixel = [&spread](double X, double Y) {
        const double R = ModuleImage::Retina;
        return QPoint(int(std::ceil(spread.spreadRTLeft + X / R)), int(std::ceil(spread.spreadRTTop + Y / R)));
    };
    const auto at = [&](double x, double y) { return atPixel(x * spread.spreadRTScale, y * spread.spreadRTScale); };
    const auto move = [canvas](QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {}) {
        QMouseEvent event(QEvent::MouseMove, p, canvas->mapToGlobal(p), Qt::NoButton, buttons, mods);
        QApplication::sendEvent(canvas, &event);
    };
    const auto gesture = [&](QPoint from, const QList<QPoint>& through, Qt::KeyboardModifiers mods = {}) {
        move(from, Qt::NoButton, mods);
        QTest::mousePress(canvas, Qt::LeftButton, mods, from);
        for (const QPoint& p : through)
            move(p, Qt::LeftButton, mods);
        QTest::mouseRelease(canvas, Qt::LeftButton, mods, through.isEmpty() ? from : through.last());
    };
    const QByteArray opened = album.MapProjectToXML();
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        const ZeelGroupPtr group = spread.ZeelGroups.first();
        const LayerPtr first = group->baseLayer->sublayers.first();
        const QPoint middle =
            at(group->left + first->left + first->Width / 2, group->top + first->top + first->Height / 2);
        gesture(middle, {}); // the group selected
        ASSERT_TRUE(group->selected);
        const qint64 state = spread.CurrentStateIndex;
        const int decodes = panel->pictures().decodesStarted();
        // The knob's travel counts from wherever in it the drag begins.
        const auto dragKnob = [&](int from, int to, bool letGoOutside) {
            move(middle, Qt::NoButton);
            canvas->repaint(); // the paint places the photo's toolbar
            ASSERT_GE(first->toolsWidth, 40);
            const QPoint knob(int(std::ceil(spread.spreadRTLeft + first->toolsLeft + first->toolsWidth / 2.0)),
                              int(std::ceil(spread.spreadRTTop + first->toolsTop + first->toolsHeight / 2.0)));
            move(knob, Qt::NoButton);
            QList<QPoint> along;
            for (int dx = 5; dx <= to - from; dx += 5)
                along << knob + QPoint(dx, 0);
            if (letGoOutside)
                along << at(group->left + group->width() / 2, group->Bottom() + 400);
            gesture(knob, along);
        };
        switch (edit) {
        case Edit::Knob:
        case Edit::KnobLetGoOutside:
            dragKnob(0, 35, edit == Edit::KnobLetGoOutside);
            ASSERT_LT(first->zoomValue(), 20);
            break;
        case Edit::KnobTwiceBeforeItsDecode: {
            // The first drag's decode is on its way while the second drag
            // asks for more pixels.
            {
                const HeldWorkers held = holdWorkers();
                dragKnob(0, 10, false);
                ASSERT_TRUE(waitFor([&] { return panel->pictures().decodesStarted() > decodes; }));
                dragKnob(10, 35, false);
                ASSERT_LT(first->zoomValue(), 20);
                ASSERT_TRUE(waitFor([&] { return !panel->pictures().planWaiting(); }));
            }
            break;
        }
        case Edit::Handle: {
            const QPoint handle = at(group->Right(), group->Bottom()) - QPoint(1, 1);
            gesture(handle, {handle + QPoint(2, 2), at(group->Right() + 1200, group->Bottom())}, Qt::ShiftModifier);
            ASSERT_GT(group->width(), 3200);
            break;
        }
        case Edit::CropSquare:
            panel->squarify();
            break;
        case Edit::FillPageBleed:
            panel->cropaliciousNew(true, false, false);
            break;
        case Edit::MaxPage:
            panel->ActionMaxPage(group);
            break;
        case Edit::MaxSpread:
            panel->ActionMaxSpread(group);
            break;
        }
        // A zoom let go outside its group records no state; each of two
        // drags records one.
        const int steps = edit == Edit::KnobLetGoOutside ? 0 : edit == Edit::KnobTwiceBeforeItsDecode ? 2 : 1;
        ASSERT_EQ(spread.CurrentStateIndex, state + steps);
        ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
        EXPECT_GT(panel->pictures().decodesStarted(), decodes);
        const ZeelGroupPtr edited = spread.ZeelGroups.first();
        for (const LayerPtr& item : edited->baseLayer->sublayers) {
            std::string why;
            EXPECT_TRUE(drawnSharp(*edited, *item, why)) << why;
        }
        if (edit == Edit::KnobLetGoOutside)
            break;
        // Back to the album as opened for the next edit.
        for (int step = 0; step < steps; ++step)
            ModuleUndoRedo::undo(&spread);
        ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
        ASSERT_EQ(album.MapProjectToXML(), opened);
    }
    EXPECT_TRUE(loads.paths().isEmpty()) << loads.paths().join(", ").toStdString();
}

// A picture decoded while a gesture works on the pictures waits to be given
// to its item: the canvas asking for the spread's pictures again meanwhile
// (a redraw) decodes none of them a second time. Beside a load, where a
// long drawing gives way, each was decoded twice.
TEST_F(EditorPictures_, APictureHeldBackWhileAGestureWorksIsNotDecodedAgainWhenItsSpreadIsAskedForAgain)
{
    panel->inMouseDown = true;
    open();
    // Every decode of the spread shown and of its neighbour done, their
    // pictures held back.
    ASSERT_TRUE(waitFor([this] {
        return panel->pictures().decodesStarted() == 2 * kPhotosPerSpread && !HandOff::working(DecodingThreads::pool());
    }));
    QCoreApplication::processEvents();
    panel->pictures().refresh();
    panel->inMouseDown = false;
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    EXPECT_EQ(panel->pictures().decodesStarted(), 2 * kPhotosPerSpread);
    for (int s : {0, 1})
        for (const LayerPtr& item : items(album.Spreads[s]))
            EXPECT_TRUE(reducedDecode(item)) << "spread " << s;
}

TEST_F(EditorPictures_, UndoShowsThePicturesAtHandAndReadsNoFileOnTheGuiThread)
{
    auto undoEditor = std::make_shared<UndoEditor>();
    undoEditor->redrawCanvas = [this] { panel->DrawPreview(true, -1); };
    undoEditor->decodePicturesLater = [this](Spread&) { panel->picturesRestored(); };
    UndoEditorLink::install(undoEditor);
    open();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    ZeelGroupPtr group = album.Spreads[0]->ZeelGroups.first();
    group->left += 500;
    panel->addUndoState(QStringLiteral("Nudging right"));
    QList<qint64> shownBefore;
    QList<QList<double>> cropsBefore;
    for (const LayerPtr& item : items(album.Spreads[0])) {
        shownBefore << item->origPicture().cacheKey();
        cropsBefore << basisCrop(item);
    }

    GuiThreadLoads loads;
    ModuleUndoRedo::undo(album.Spreads[0].get());

    EXPECT_DOUBLE_EQ(album.Spreads[0]->ZeelGroups.first()->left, 600);
    // The restored items show the pictures their files showed, at once.
    QList<qint64> shownAfter;
    QList<QList<double>> cropsAfter;
    for (const LayerPtr& item : items(album.Spreads[0])) {
        shownAfter << item->origPicture().cacheKey();
        cropsAfter << basisCrop(item);
    }
    EXPECT_EQ(shownAfter, shownBefore);
    EXPECT_EQ(cropsAfter, cropsBefore);
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    EXPECT_TRUE(loads.paths().isEmpty()) << loads.paths().join(", ").toStdString();
    UndoEditorLink::install(nullptr);
}

// The plan an undo puts off until the window has answered, put off again by
// a long drawing that lets the window answer meanwhile: the pictures are
// not settled until it has run and its decodes have come.
TEST_F(EditorPictures_, APlanPutOffByALongDrawingIsNotSettledUntilItRan)
{
    open();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    // As after an undo that gave back photos with no picture at hand.
    for (const LayerPtr& item : items(album.Spreads[0]))
        item->blowAwayPics();
    const auto timing = qScopeGuard([] { GuiGiveWay::setTiming(GuiGiveWay::kFirstAfterMs, GuiGiveWay::kEveryMs); });
    GuiGiveWay::setTiming(0, 0);
    bool answered = false;
    bool settledWhileDrawing = true;
    bool idleWhileDrawing = true;
    GuiGiveWay::run([&] { QCoreApplication::processEvents(); answered = true; },
                    [&] {
                        panel->pictures().refreshSoon();
                        GuiGiveWay::betweenSteps();
                        settledWhileDrawing = panel->pictures().settled();
                        idleWhileDrawing = panel->pictures().idle();
                    });
    ASSERT_TRUE(answered);
    EXPECT_FALSE(settledWhileDrawing);
    EXPECT_FALSE(idleWhileDrawing);
    EXPECT_FALSE(panel->pictures().settled()) << "the plan waits for the drawing's end to be run";
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    for (const LayerPtr& item : items(album.Spreads[0]))
        EXPECT_FALSE(item->origPicture().isNull()) << item->ImagePath.toStdString();
}

// The spread's pictures asked for again by a long drawing that lets the
// window answer as it reads the items: the decodes that end meanwhile and
// the next ones started change what waits, and the look at what waits is
// made after the reading, not before it (it read the waiting list at places
// that had moved, past its end beside a load). Each photo is decoded once.
TEST_F(EditorPictures_, PicturesAskedForAgainWhileTheWindowAnswersAreEachDecodedOnce)
{
    constexpr int kPhotos = 40;
    const ZeelGroupPtr group = album.Spreads[0]->ZeelGroups.first();
    group->baseLayer->sublayers.clear();
    for (int i = 0; i < kPhotos; ++i) {
        const QString file = folder.filePath(QStringLiteral("many%1.jpg").arg(i));
        ASSERT_TRUE(JpegFixtures::writeFile(file, JpegFixtures::encodeRgb(JpegFixtures::flat(600, 400, Qt::darkCyan), 80)));
        LayerPtr item = Layer::create();
        item->ImagePath = file;
        group->baseLayer->sublayers << item;
    }
    group->LayoutCode = ModuleImage::getDefaultLayoutString(kPhotos);
    group->loadFullsizeTemplate();
    group->getOutputSizes(true);
    for (const LayerPtr& item : group->baseLayer->sublayers)
        item->blowAwayPics();
    int started = 0;
    {
        auto held = holdWorkers();
        open();
        started = panel->pictures().decodesStarted();
        ASSERT_LT(started, kPhotos) << "the rest wait for the workers";
    }
    const auto timing = qScopeGuard([] { GuiGiveWay::setTiming(GuiGiveWay::kFirstAfterMs, GuiGiveWay::kEveryMs); });
    GuiGiveWay::setTiming(0, 0);
    int answers = 0;
    GuiGiveWay::run(
        [&] {
            ++answers;
            // A decode under way ends, and the next starts, while any waits.
            waitFor([&] {
                return panel->pictures().decodesStarted() > started || panel->pictures().decodesStarted() >= kPhotos;
            });
            started = panel->pictures().decodesStarted();
        },
        [&] { panel->pictures().refresh(); });
    ASSERT_GT(answers, 0);
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    for (const LayerPtr& item : group->baseLayer->sublayers)
        EXPECT_FALSE(PicturesAtHand::lacksPicture(*item)) << item->ImagePath.toStdString();
    EXPECT_EQ(panel->pictures().decodesStarted(), kPhotos + kPhotosPerSpread) << "each photo once, and the next spread's";
}

// A group deleted, its photos saved over by another program, then the delete
// undone and redone: the restored photos are shown from what is at hand and
// decoded on the workers, at the frames the design had.
TEST_F(EditorPictures_, UndoAndRedoOfADeletedGroupWhoseFilesChangedDecodeNothingOnTheGuiThread)
{
    const auto uninstall = openWithUndo();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    Spread& spread = *album.Spreads[0];
    const auto frames = [&spread] { return framesOf(spread); };
    const QList<QRectF> designed = frames();
    QStringList files;
    // Saved over with pictures of the other orientation, while the strip
    // still holds its thumbnails of the pictures they held.
    const auto noStrip = deleteGroupWithThumbnailsAtHand(files);
    ASSERT_TRUE(spread.ZeelGroups.isEmpty());
    for (int i = 0; i < files.size(); ++i)
        ASSERT_TRUE(JpegFixtures::writeFile(
            files[i], JpegFixtures::encodeRgb(JpegFixtures::flat(1600, 2400, QColor::fromHsv(90 + 40 * i, 150, 220)), 85)));

    GuiThreadLoads loads;
    ModuleUndoRedo::undo(&spread);
    ASSERT_EQ(spread.ZeelGroups.size(), 1);
    EXPECT_EQ(frames(), designed);
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    EXPECT_EQ(frames(), designed);
    for (const LayerPtr& item : items(album.Spreads[0]))
        EXPECT_FALSE(PicturesAtHand::lacksPicture(*item)) << item->ImagePath.toStdString();

    ModuleUndoRedo::redo(&spread);
    EXPECT_TRUE(spread.ZeelGroups.isEmpty());
    ModuleUndoRedo::undo(&spread);
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    EXPECT_EQ(frames(), designed);
    EXPECT_TRUE(loads.paths().isEmpty()) << loads.paths().join(", ").toStdString();
}

// A group of many photos deleted, every one of its files saved over by
// another program with a picture of another shape, then the delete undone:
// the box that names the photos changed since names the first ten and how
// many more there are, not each of them (a box of 2,000 paths held the
// window seconds while it laid them out).
TEST_F(EditorPictures_, TheUndoOfADeletedGroupWhoseManyFilesChangedNamesTenOfThemAndHowManyMore)
{
    constexpr int kMany = 24;
    const ZeelGroupPtr group = album.Spreads[0]->ZeelGroups.first();
    group->baseLayer->sublayers.clear();
    for (int i = 0; i < kMany; ++i) {
        const QString file = folder.filePath(QStringLiteral("many%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(JpegFixtures::writeFile(
            file, JpegFixtures::encodeRgb(JpegFixtures::flat(600, 400, QColor::fromHsv(15 * i, 200, 200)), 80)));
        LayerPtr item = Layer::create();
        item->ImagePath = file;
        group->baseLayer->sublayers << item;
    }
    group->LayoutCode = ModuleImage::getDefaultLayoutString(kMany);
    group->loadFullsizeTemplate();
    group->getOutputSizes(true);
    group->setHeight(group->baseLayer->Height);
    for (const LayerPtr& item : group->baseLayer->sublayers)
        item->blowAwayPics();
    ScriptedAnswers answers;
    const auto uninstall = openWithUndo();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    Spread& spread = *album.Spreads[0];
    QStringList files;
    const auto noStrip = deleteGroupWithThumbnailsAtHand(files);
    ASSERT_EQ(files.size(), kMany);
    for (int i = 0; i < files.size(); ++i)
        ASSERT_TRUE(JpegFixtures::writeFile(
            files[i], JpegFixtures::encodeRgb(JpegFixtures::flat(400, 600, QColor::fromHsv(90 + 9 * i, 150, 220)), 85)));
    answers.clear();

    ModuleUndoRedo::undo(&spread);
    ASSERT_EQ(spread.ZeelGroups.size(), 1);
    ASSERT_TRUE(waitFor([&] { return panel->picturesSettled() && panel->pictures().idle() && !answers.asked().isEmpty(); }));
    QCoreApplication::processEvents();
    const QStringList told = answers.askedTexts();
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
    const QStringList lines = told.first().split(QLatin1Char('\n'));
    for (int i = 0; i < kMany; ++i)
        EXPECT_EQ(lines.count(files.at(i)), i < 10 ? 1 : 0) << files.at(i).toStdString();
    EXPECT_EQ(lines.last().toStdString(), QStringLiteral("and %1 more").arg(kMany - 10).toStdString());
}

// A group deleted, its photos saved over by another program, the window
// activated again, then the delete undone: the Undo takes the headers the
// worker read at the activation and reads on the GUI thread only the file
// saved over once more after that read.
TEST_F(EditorPictures_, AnUndoTakesTheHeadersReadAheadOnlyForTheFilesAsTheyAreNow)
{
    const auto uninstall = openWithUndo();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    Spread& spread = *album.Spreads[0];
    QStringList files;
    const auto noStrip = deleteGroupWithThumbnailsAtHand(files);
    ASSERT_TRUE(spread.ZeelGroups.isEmpty());
    const auto saveOver = [](const QString& file, int width, int height) {
        ASSERT_TRUE(JpegFixtures::writeFile(
            file, JpegFixtures::encodeRgb(JpegFixtures::flat(width, height, Qt::darkGreen), 85)));
    };
    for (const QString& file : std::as_const(files))
        saveOver(file, 1600, 2400);

    GuiThreadLoads loads;
    panel->readPhotosToGiveBackAhead();
    ASSERT_TRUE(waitFor([] { return !PictureSource::headersAheadUnderWay(); }));
    EXPECT_TRUE(loads.headers().isEmpty()) << loads.headers().join(", ").toStdString();
    // Saved over again after the worker read it: that read is not this file's.
    saveOver(files.last(), 1000, 1500);

    ModuleUndoRedo::undo(&spread);
    ASSERT_EQ(spread.ZeelGroups.size(), 1);
    EXPECT_EQ(loads.headers().join(QStringLiteral(", ")).toStdString(), files.last().toStdString());
    for (const LayerPtr& item : items(album.Spreads[0])) {
        ASSERT_TRUE(item->fileFrame()) << item->ImagePath.toStdString();
        EXPECT_EQ(item->fileFrame()->upright(),
                  item->ImagePath == files.last() ? QSize(1000, 1500) : QSize(1600, 2400))
            << item->ImagePath.toStdString();
    }
}

// A deleted group given back by Undo, as the window has it wired (whether a
// photo has gone is its file's state): the staging and the drawing that
// shows the group look at each of its files once on the window's thread
// together, and a file saved over after the step is found by the next look.
TEST_F(EditorPictures_, AnUndoLooksAtEachFileOfTheGroupItGivesBackOnce)
{
    RenderSetup::installImagePipeline();
    const auto restore = qScopeGuard([] {
        PictureSource::restoreDefaults();
        GroupHooks::installSharpener({});
    });
    const auto uninstall = openWithUndo();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    Spread& spread = *album.Spreads[0];
    const QList<QRectF> designed = framesOf(spread);
    QStringList files;
    // The strip's thumbnails at hand: the restored photos show pictures of
    // themselves, which the drawing's looks are for.
    const auto noStrip = deleteGroupWithThumbnailsAtHand(files);
    ASSERT_TRUE(spread.ZeelGroups.isEmpty());

    const quint64 before = ImageFileSizes::looksOnThisThread();
    ModuleUndoRedo::undo(&spread);
    const quint64 looks = ImageFileSizes::looksOnThisThread() - before;
    ASSERT_EQ(spread.ZeelGroups.size(), 1);
    EXPECT_EQ(framesOf(spread), designed);
    for (const LayerPtr& item : items(album.Spreads[0]))
        EXPECT_FALSE(item->origPicture().isNull()) << item->ImagePath.toStdString();
    EXPECT_LE(looks, quint64(files.size()));
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));

    ASSERT_TRUE(JpegFixtures::writeFile(
        files.first(), JpegFixtures::encodeRgb(JpegFixtures::flat(1600, 2400, Qt::darkRed), 85)));
    panel->findPhotosGone(false);
    ASSERT_TRUE(waitFor([this] { return !panel->photosBeingLookedAt(); }));
    for (const LayerPtr& item : items(album.Spreads[0]))
        if (item->ImagePath == files.first()) {
            ASSERT_TRUE(item->fileFrame()) << "the file saved over was not found";
            EXPECT_EQ(item->fileFrame()->upright(), QSize(1600, 2400)) << "the file saved over was not found";
        }
}

// Photos added to a group, the addition undone, then redone: the photos
// given back show the strip's thumbnails at hand cut at their crops, read
// where the thumbnails lie (opaque and premultiplied alike), so the window's
// thread neither decodes nor copies a picture for any of them, and the
// design is the one the addition made.
TEST_F(EditorPictures_, RedoOfAddedPhotosDecodesAndCopiesNoPictureOnTheGuiThread)
{
    const auto uninstall = openWithUndo();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    Spread& spread = *album.Spreads[0];
    const ZeelGroupPtr group = spread.ZeelGroups.first();
    QHash<QString, QImage> thumbnails;
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const QString file = folder.filePath(QStringLiteral("added%1.jpg").arg(int(format)));
        ASSERT_TRUE(JpegFixtures::writeFile(
            file, JpegFixtures::encodeRgb(JpegFixtures::flat(2400, 1600, QColor::fromHsv(200, 150, 220)), 85)));
        thumbnails.insert(file, JpegFixtures::flat(320, 213, Qt::darkCyan).convertToFormat(format));
        LayerPtr item = Layer::create();
        item->ImagePath = file;
        item->pictureCropLeft = 120.5;
        item->pictureCropTop = 40.25;
        item->pictureCropWidth = 900.5;
        item->pictureCropHeight = 700.75;
        group->baseLayer->sublayers << item;
    }
    group->LayoutCode = ModuleImage::getDefaultLayoutString(group->itemCount());
    group->getOutputSizes(true);
    panel->DrawPreview(true, -1);
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    const auto frames = [&spread] { return framesOf(spread); };
    const QList<QRectF> designed = frames();
    panel->addUndoState(QStringLiteral("Adding images"));
    ModuleUndoRedo::undo(&spread);
    ASSERT_EQ(items(album.Spreads[0]).size(), kPhotosPerSpread);
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    GroupHooks::installStripLookup([thumbnails](const QString& path) { return thumbnails.value(path); });
    const auto noStrip = qScopeGuard([] { GroupHooks::installStripLookup({}); });

    GuiThreadLoads loads;
    ModuleUndoRedo::redo(&spread);
    EXPECT_EQ(frames(), designed);
    int added = 0;
    for (const LayerPtr& item : items(album.Spreads[0])) {
        if (!thumbnails.contains(item->ImagePath))
            continue;
        ++added;
        const QImage held = item->origPicture();
        EXPECT_EQ(held.cacheKey(), thumbnails.value(item->ImagePath).cacheKey());
        // The cut the drawing took lies inside the thumbnail's own pixels.
        const QImage cut = item->bufferedCroppedPicture;
        ASSERT_FALSE(cut.isNull());
        EXPECT_LT(cut.size().width(), held.width());
        EXPECT_GE(cut.constBits(), held.constBits());
        EXPECT_LT(cut.constBits(), held.constBits() + held.sizeInBytes());
    }
    EXPECT_EQ(added, 2);
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    EXPECT_EQ(frames(), designed);
    EXPECT_TRUE(loads.paths().isEmpty()) << loads.paths().join(", ").toStdString();

    // Undone and redone again, the same thumbnails are cut in place with no
    // pixel of them read afresh for their alpha.
    ModuleUndoRedo::undo(&spread);
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    const quint64 rowsBefore = AlphaReads::rowsReadOnThisThread();
    ModuleUndoRedo::redo(&spread);
    EXPECT_EQ(AlphaReads::rowsReadOnThisThread(), rowsBefore);
    EXPECT_EQ(frames(), designed);
    for (const LayerPtr& item : items(album.Spreads[0])) {
        if (!thumbnails.contains(item->ImagePath))
            continue;
        const QImage held = item->origPicture();
        const QImage cut = item->bufferedCroppedPicture;
        ASSERT_FALSE(cut.isNull());
        EXPECT_GE(cut.constBits(), held.constBits());
        EXPECT_LT(cut.constBits(), held.constBits() + held.sizeInBytes());
    }
}

// A render that raises the shown spread and gives it back its run-time
// pictures afterwards (a proofing upload, a gallery export) finds the
// pictures the canvas shows in the groups' caches.
TEST_F(EditorPictures_, AfterARenderTheShownSpreadGetsItsPicturesBackFromMemory)
{
    open();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    QList<qint64> shown;
    for (const LayerPtr& item : items(album.Spreads[0]))
        shown << item->origPicture().cacheKey();

    GuiThreadLoads loads;
    album.Spreads[0]->restoreForRuntime(false, false);

    QList<qint64> restored;
    for (const LayerPtr& item : items(album.Spreads[0]))
        restored << item->origPicture().cacheKey();
    EXPECT_EQ(restored, shown);
    EXPECT_TRUE(loads.paths().isEmpty()) << loads.paths().join(", ").toStdString();
}

// After a save the spread shown reloads its photos from their files, at the
// size the canvas needs as showing it decoded them (not at "Medium", which a
// group of hundreds of photos would hold many times over), read on the
// workers: the save's window goes on at once.
TEST_F(EditorPictures_, TheShownSpreadsReloadAfterASaveReadsItsPhotosOnWorkersAtTheSizeTheCanvasNeeds)
{
    GuiThreadLoads loads;
    open();
    showSettled(1);
    const LayerList shown = items(album.Spreads[1]);
    QList<qint64> before;
    QList<QSize> sizes;
    for (const LayerPtr& item : shown) {
        before << item->origPicture().cacheKey();
        sizes << item->origPicture().size();
    }
    const int started = panel->pictures().decodesStarted();
    panel->pictures().reloadShown();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    EXPECT_EQ(panel->pictures().decodesStarted(), started + kPhotosPerSpread);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const LayerPtr& item = shown.at(i);
        EXPECT_NE(item->origPicture().cacheKey(), before.at(i)) << "read again";
        EXPECT_EQ(item->origPicture().size(), sizes.at(i));
        EXPECT_EQ(basisCrop(item), readCrops.value(item.get()));
    }
    EXPECT_TRUE(loads.paths().isEmpty()) << loads.paths().join(", ").toStdString();
}

// Photos dropped into a group come with "Medium" pictures (1280 pixels on
// the longer side, larger than the basis of a small photo); once dropped,
// each is decoded at the size its cell needs, as an opened album's are, in
// the form whose whole cut shares its pixels: what the group holds follows
// what it shows, not the photos dropped into it. The smaller picture leaves
// what a save writes as it was, to the last digit.
TEST_F(EditorPictures_, PhotosDroppedIntoAGroupHoldWhatTheirCellsShowNotTheirMediumPictures)
{
    open();
    showSettled(0);
    QStringList files;
    for (int i = 0; i < 12; ++i) {
        // Half of them as large as the album's photos, half as small as a
        // web picture.
        const bool small = i % 2 == 1;
        const QString file = folder.filePath(QStringLiteral("dropped%1.jpg").arg(i));
        ASSERT_TRUE(JpegFixtures::writeFile(
            file, JpegFixtures::encodeRgb(
                      JpegFixtures::flat(small ? 96 : 2400, small ? 64 : 1600, QColor::fromHsv(25 * i, 180, 220)), 80)));
        files << file;
    }
    const ZeelGroupPtr group = album.Spreads[0]->ZeelGroups.first();
    const Layer& first = *group->baseLayer->sublayers.first();
    // On the lower half of the group's first photo: the photos join the group.
    const double s = group->runTimeScale();
    const QPoint at(int(group->runTimeLeft() + (first.left + first.Width / 2) * s),
                    int(group->runTimeTop() + (first.top + first.Height * 0.75) * s));
    OpenAlbum::install([] { return std::optional<OpenAlbum::Size>(OpenAlbum::Size{7200, 3600, 0, 300}); });
    panel->AddImageToSpread(files, group, at);
    OpenAlbum::install({});
    ASSERT_EQ(group->itemCount(), kPhotosPerSpread + 12);
    const QByteArray writtenOnTheDrop = album.MapProjectToXML();
    ASSERT_TRUE(waitFor([this] { return !panel->inMouseDrop && panel->picturesSettled() && panel->pictures().idle(); }));

    for (const LayerPtr& item : group->baseLayer->sublayers) {
        if (!files.contains(item->ImagePath))
            continue;
        SCOPED_TRACE(item->ImagePath.toStdString());
        const QSize held = item->origPicture().size();
        if (held.width() > 96) {
            EXPECT_TRUE(reducedDecode(item)) << "holds " << held.width() << " x " << held.height();
        } else {
            EXPECT_LE(held.width(), 96) << "holds " << held.width() << " x " << held.height();
        }
        // Its cut of the whole picture is the picture itself.
        const QImage cut = item->p();
        if (cut.size() == held) {
            EXPECT_EQ(cut.cacheKey(), item->origPicture().cacheKey());
        }
    }
    EXPECT_EQ(album.MapProjectToXML(), writtenOnTheDrop);
}

TEST_F(EditorPictures_, TheHeaderNamesNoSpreadOfAnAlbumThatWent)
{
    open();
    panel->ZSPopupSpreads()->Options = {QStringLiteral("Spread 1"), QStringLiteral("Spread 2")};
    panel->ZSPopupSpreads()->setCurrentText(QStringLiteral("Spread 2"));
    panel->clearForNewProject();
    EXPECT_TRUE(panel->ZSPopupSpreads()->CurrentText().isEmpty());
    EXPECT_TRUE(panel->ZSPopupSpreads()->Options.isEmpty());
}

// A photo the decoder refuses by the size its header claims is met on a
// worker: the photographer is told of it in one box, however many of the
// spreads decoded around the one shown hold it.
TEST_F(EditorPictures_, APhotoRefusedOnAWorkerIsNamedOnceInABox)
{
    QByteArray claim = JpegFixtures::encodeRgb(JpegFixtures::flat(16, 16, Qt::darkYellow), 80);
    const qsizetype sof = claim.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    for (int at : {5, 7}) {
        claim[sof + at] = char(65500 >> 8);
        claim[sof + at + 1] = char(65500 & 0xFF);
    }
    const QString huge = folder.filePath(QStringLiteral("huge.jpg"));
    ASSERT_TRUE(JpegFixtures::writeFile(huge, claim));
    items(album.Spreads[0])[1]->ImagePath = huge;
    items(album.Spreads[1])[0]->ImagePath = huge;

    ScriptedAnswers answers;
    open();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.askedTexts().join(QStringLiteral(" | ")).toStdString(),
              "huge.jpg is too large to open (65500 × 65500 pixels).");
}

namespace {

// The layouts of the designs grid's cells, in its order ("custom" left out),
// and the pixels of their pictures in the grey of a photo that had no
// picture yet (the canvas's neutral cell, or the grid's own stand-in).
QStringList designLayouts(const WQGridListbox& grid)
{
    QStringList layouts;
    for (int row = 0; row < grid.ListCount(); ++row)
        if (const WQCellRef cell = grid.CellTag(row, 0); cell && cell->layoutString != QLatin1String("custom"))
            layouts << cell->layoutString;
    return layouts;
}

qint64 greyPixels(const WQGridListbox& grid)
{
    const QList<QRgb> greys{qRgb(0xD9, 0xD9, 0xD9), qRgb(169, 173, 177)};
    qint64 count = 0;
    for (int row = 0; row < grid.ListCount(); ++row) {
        const WQCellRef cell = grid.CellTag(row, 0);
        if (!cell || cell->layoutString == QLatin1String("custom"))
            continue;
        const QImage picture = cell->thumbnail().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += greys.contains(picture.pixel(x, y) | 0xFF000000);
    }
    return count;
}

int selectedDesign(const WQGridListbox& grid)
{
    for (int row = 0; row < grid.ListCount(); ++row)
        if (grid.isCellSelected(row, 0))
            return row;
    return -1;
}

} // namespace

// The designs grid is drawn as the spread opens, beside the window and
// ahead of the photos' decodes, from grey cells where the photos have no
// picture yet; as their decodes come, its pictures are drawn again from the
// photos, and nothing else of it moves: the photographer's scroll through
// the designs and the design chosen stay, and the group's own design is not
// written. Before, each batch of pictures built the grid anew, scrolling it
// back to the chosen design.
TEST_F(EditorPictures_, TheDesignsGridShowsThePhotosOnceTheyComeAndStaysWhereThePhotographerScrolledIt)
{
    const ZeelGroupPtr group = album.Spreads[0]->ZeelGroups.first();
    const QString design = group->LayoutCode;
    WQGridListbox& grid = *panel->WQGridListboxDesigns();
    std::optional<HeldWorkers> held;
    held.emplace();
    open();
    ASSERT_EQ(panel->currentZG, group);
    EXPECT_TRUE(designLayouts(grid).isEmpty()) << "drawn on the window's thread";
    ASSERT_TRUE(panel->designsComing());
    // The drawing handed to the workers, ahead of the decodes waiting; one
    // thread draws it before any decode.
    const int drawings = panel->designsRedraw().drawingsStarted();
    ASSERT_TRUE(waitFor([&] { return panel->designsRedraw().drawingsStarted() > drawings; }));
    PoolStarter::flush(DecodingThreads::pool());
    held->passAboveDecodes();
    ASSERT_TRUE(waitFor([this] { return !panel->designsComing(); }));
    const QStringList layouts = designLayouts(grid);
    ASSERT_GE(layouts.size(), 4);
    ASSERT_GT(greyPixels(grid), 0) << "drawn before any decode came";
    const int chosen = selectedDesign(grid);
    ASSERT_EQ(layouts.value(chosen), design);
    // Scrolled down past the chosen design, before the pictures come.
    grid.setScrollPosition(grid.ListCount() - 1);
    const int scrolled = grid.ScrollPosition();
    ASSERT_GT(scrolled, chosen);

    held.reset();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    EXPECT_EQ(greyPixels(grid), 0);
    EXPECT_EQ(designLayouts(grid), layouts);
    EXPECT_EQ(selectedDesign(grid), chosen);
    EXPECT_EQ(grid.ScrollPosition(), scrolled);
    EXPECT_EQ(group->LayoutCode, design);
    EXPECT_EQ(panel->possibleZeellayouts.size(), layouts.size());
}

// A group of a thousand photos has its designs drawn beside the window: the
// grid comes once drawn, with every design of the group, the group's own
// chosen, drawn from the photos' pictures; the group keeps its design.
TEST_F(EditorPictures_, TheDesignsOfAThousandPhotosComeDrawnFromTheirPicturesWithTheGroupsOwnChosen)
{
    const ZeelGroupPtr group = album.Spreads[0]->ZeelGroups.first();
    const LayerList photos = items(album.Spreads[0]);
    group->baseLayer->sublayers.clear();
    for (int i = 0; i < 1000; ++i) {
        LayerPtr item = Layer::create();
        item->ImagePath = photos.at(i % photos.size())->ImagePath;
        group->baseLayer->sublayers << item;
    }
    // One of its designs, not the first.
    ModuleImage::getImageLayouts(1000);
    group->LayoutCode = ModuleImage::currentImageLayouts().value(1);
    group->loadFullsizeTemplate();
    group->getOutputSizes(true);
    for (const LayerPtr& item : group->baseLayer->sublayers)
        item->blowAwayPics();
    const QString design = group->LayoutCode;
    open();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    WQGridListbox& grid = *panel->WQGridListboxDesigns();
    QStringList expected = ModuleImage::currentImageLayouts();
    QStringList shown = designLayouts(grid);
    std::sort(expected.begin(), expected.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(designLayouts(grid).value(selectedDesign(grid)), design);
    EXPECT_EQ(greyPixels(grid), 0);
    EXPECT_EQ(group->LayoutCode, design);
}

// The spread strip's picture of a spread just opened, whose photos the image
// strip has not read yet, decodes each photo at what that picture shows of
// it: none is loaded at "Small" (with a cut of that) for a picture of some
// 170 pixels, where a group of a thousand photos held a thousand of them.
// Each photo still shows in its cell.
TEST_F(EditorPictures_, TheSpreadStripsPictureDecodesPhotosTheStripHasNotReadAtWhatItShows)
{
    QMutex lock;
    QStringList sizes;
    PictureSource::install(
        [&](const QString& path, const QString& size, bool quiet, const QString& profile,
            const PictureSource::PrintLoad&) {
            {
                QMutexLocker locked(&lock);
                sizes << size;
            }
            return PictureSource::defaultLoadJPEG(path, size, quiet, profile);
        },
        {});
    OpenAlbum::install([] { return std::optional<OpenAlbum::Size>(OpenAlbum::Size{7200, 3600, 0, 300}); });
    const SpreadPtr spread = album.Spreads[0];
    const QImage picture = SpreadThumbnailQueue::render(*RenderCopy::takeRenderCopy(*spread), QSize(170, 115));
    OpenAlbum::install({});
    PictureSource::restoreDefaults();

    EXPECT_FALSE(sizes.contains(QStringLiteral("Small"))) << sizes.join(' ').toStdString();
    ASSERT_EQ(picture.width(), 170);
    const ZeelGroupPtr group = spread->ZeelGroups.first();
    const double scale = 170.0 / 7200;
    for (int i = 0; i < kPhotosPerSpread; ++i) {
        const Layer& item = *group->baseLayer->sublayers.at(i);
        const QPoint centre(int((group->left + item.left + item.Width / 2) * scale),
                            int((group->top + item.top + item.Height / 2) * scale));
        const QColor shown(picture.pixel(centre));
        const QColor photo = QColor::fromHsv(40 * i, 200, 200);
        EXPECT_NEAR(shown.red(), photo.red(), 24) << "photo " << i;
        EXPECT_NEAR(shown.green(), photo.green(), 24) << "photo " << i;
        EXPECT_NEAR(shown.blue(), photo.blue(), 24) << "photo " << i;
    }
}

// The photos' files are looked at when their items come into view and when
// something says the files may have changed (the window activated), not at
// every redraw: the redraws for the pictures that arrive, and any other,
// read nothing of a spread's photos (a group of 2,000 photos read every
// header at each batch of its decodes).
TEST_F(EditorPictures_, ARedrawLooksAtThePhotosFilesOnlyWhenTheyComeIntoViewOrMayHaveChanged)
{
    // The looks run beside the window: what they find is read there, and
    // what the test changes is changed while none runs.
    QSet<QString> gone;
    std::atomic<int> asked{0};
    PictureSource::installGoneCheck([&gone, &asked](const QString& path) {
        ++asked;
        return gone.contains(path);
    });
    const auto restore = qScopeGuard([] { PictureSource::restoreDefaults(); });
    const auto looksAnswered = [this] { return waitFor([this] { return !panel->photosBeingLookedAt(); }); };
    open();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    panel->DrawPreview(true, -1);
    ASSERT_TRUE(looksAnswered());
    const int looked = asked;
    for (int i = 0; i < 3; ++i)
        panel->DrawPreview(true, -1);
    ASSERT_TRUE(looksAnswered());
    EXPECT_EQ(asked, looked) << "the redraws looked at the files again";

    const LayerPtr first = items(album.Spreads[0]).first();
    gone.insert(first->ImagePath);
    panel->photosMayHaveChanged();
    panel->DrawPreview(true, -1);
    ASSERT_TRUE(looksAnswered());
    EXPECT_EQ(asked, looked + kPhotosPerSpread) << "each photo shown looked at once";
    EXPECT_TRUE(first->photoMissing());

    // A spread shown for the first time has its photos looked at as they
    // come into view.
    showSettled(1);
    ASSERT_TRUE(looksAnswered());
    const int beforeRedraws = asked;
    panel->DrawPreview(true, -1);
    ASSERT_TRUE(looksAnswered());
    EXPECT_EQ(asked, beforeRedraws);
}

// The pictures that arrive redraw only their own cells (and the marks over
// them: the group is selected, its outline and handles cross the edge cells)
// into the picture the canvas holds: no whole redraw for them, each item
// drawn once, and the canvas and its thumbnail then hold the very
// pixels a whole redraw gives.
TEST_F(EditorPictures_, ArrivingPicturesRedrawOnlyTheirCellsToThePixelsOfAWholeRedraw)
{
    const ZeelGroupPtr group = album.Spreads[0]->ZeelGroups.first();
    QStringList files;
    for (const SpreadPtr& spread : album.Spreads)
        for (const LayerPtr& item : items(spread))
            files << item->ImagePath;
    group->baseLayer->sublayers.clear();
    for (const QString& file : files) {
        LayerPtr item = Layer::create();
        item->ImagePath = file;
        group->baseLayer->sublayers << item;
    }
    group->LayoutCode = ModuleImage::getDefaultLayoutString(int(files.size()));
    group->loadFullsizeTemplate();
    group->getOutputSizes(true);
    for (const LayerPtr& item : group->baseLayer->sublayers)
        item->blowAwayPics();
    group->selected = true;
    open();
    const int wholeDraws = panel->drawPreviewCount();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled(); }));
    for (const LayerPtr& item : group->baseLayer->sublayers)
        ASSERT_FALSE(PicturesAtHand::isNeutral(item->origPicture())) << item->ImagePath.toStdString();

    EXPECT_EQ(panel->arrivalsRedrawnWhole(), 0);
    // Each item once, but for those a whole redraw of the window's own (its
    // canvas laid out late on a loaded machine) drew first.
    if (panel->drawPreviewCount() == wholeDraws)
        EXPECT_EQ(panel->cellsRedrawnOnArrival(), files.size());
    EXPECT_GT(panel->cellsRedrawnOnArrival(), 0);
    EXPECT_LE(panel->cellsRedrawnOnArrival(), files.size());
    const QImage arrived = panel->currentPreviewPicture.copy();
    const QImage arrivedThumbnail = album.Spreads[0]->bufferThumbnail.copy();
    panel->DrawPreview(true, -1);
    ASSERT_EQ(arrived.size(), panel->currentPreviewPicture.size());
    EXPECT_TRUE(arrived == panel->currentPreviewPicture.convertToFormat(arrived.format()));
    EXPECT_TRUE(arrivedThumbnail == album.Spreads[0]->bufferThumbnail);
}

// Groups selected together before the designs of the spread just shown have
// come (Ctrl+A at once after a page turn) leave the grid empty, as a
// selection of several does: the designs drawn for the current group alone
// do not fill it once they come. The group chosen alone again shows its own.
TEST_F(EditorPictures_, ASelectionOfSeveralMadeBeforeTheDesignsComeKeepsTheGridEmpty)
{
    const ZeelGroupPtr second = album.Spreads[2]->ZeelGroups.takeFirst();
    second->top = 2400;
    album.Spreads[1]->ZeelGroups << second;
    album.Spreads[1]->ResetZGIndexes();
    const ZeelGroupPtr first = album.Spreads[1]->ZeelGroups.first();
    first->selected = true;
    open();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    WQGridListbox& grid = *panel->WQGridListboxDesigns();
    panel->inputState.pointerInPanel = [this] { return QPoint(300, panel->CanvasPreview()->height() / 2); };
    {
        HeldWorkers held;
        panel->loadFolvaneProjectCurrentSpread(1, false);
        ASSERT_EQ(panel->currentZG, first);
        ASSERT_TRUE(panel->designsComing());
        panel->inputState.modifiers = [] { return Qt::ControlModifier; };
        ASSERT_TRUE(panel->KeyHandler(QStringLiteral("a")));
        panel->inputState.modifiers = {};
        ASSERT_TRUE(second->selected);
    }
    ASSERT_TRUE(waitFor([this] { return panel->designsRedraw().idle() && panel->pictures().idle(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(designLayouts(grid).isEmpty()) << designLayouts(grid).join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(panel->designsComing());

    panel->setCurrentZeelGroup(0, false, true, -1);
    EXPECT_FALSE(second->selected);
    ASSERT_TRUE(waitFor([this] { return !panel->designsComing(); }));
    const QStringList layouts = designLayouts(grid);
    ASSERT_GE(layouts.size(), 2);
    EXPECT_EQ(layouts.value(selectedDesign(grid)), first->LayoutCode);
}

// Pages turned back and forth faster than the designs are drawn: each
// drawing handed for a spread left behind lands nowhere, the grid ends with
// the shown group's designs and its own design chosen (as a fill on the
// window's thread gives them), and no spread's design is written.
TEST_F(EditorPictures_, PagesTurnedWhileTheDesignsAreDrawnEndOnTheShownGroupsDesigns)
{
    open();
    ASSERT_TRUE(waitFor([this] { return panel->picturesSettled() && panel->pictures().idle(); }));
    QList<QByteArray> documents;
    for (const SpreadPtr& spread : album.Spreads)
        documents << FolvaneProject::spreadDocument(*spread);
    WQGridListbox& grid = *panel->WQGridListboxDesigns();
    {
        HeldWorkers held;
        for (const int spread : {1, 2, 1, 3, 0, 3, 4})
            panel->loadFolvaneProjectCurrentSpread(spread, false);
        // Some drawings done meanwhile, for spreads already left.
        for (int i = 0; i < 3; ++i) {
            held.passAboveDecodes();
            QCoreApplication::processEvents();
        }
        for (const int spread : {2, 3})
            panel->loadFolvaneProjectCurrentSpread(spread, false);
    }
    ASSERT_TRUE(waitFor([this] { return !panel->designsComing() && panel->pictures().idle(); }));
    QCoreApplication::processEvents();
    const ZeelGroupPtr shown = album.Spreads[3]->ZeelGroups.first();
    ASSERT_EQ(panel->currentZG, shown);
    const QStringList layouts = designLayouts(grid);
    const int chosen = selectedDesign(grid);
    EXPECT_EQ(layouts.value(chosen), shown->LayoutCode);
    for (int s = 0; s < kSpreads; ++s)
        EXPECT_EQ(FolvaneProject::spreadDocument(*album.Spreads[s]), documents.at(s)) << "spread " << s;
    panel->getPossibleZeellayouts(false, -1, ccZeel::DesignsFill::Now);
    EXPECT_EQ(designLayouts(grid), layouts);
    EXPECT_EQ(selectedDesign(grid), chosen);
}
