// The album card: the selected album's name, its four detail lines, its
// cover made from the first spread (or a box saying why there is none) and
// the start of its proofing notifications.
#include "albums/AlbumDetails.h"
#include "albums/CCMyAlbums.h"
#include "albums/HomeScreenThreads.h"
#include "albums/NotificationList.h"
#include "albums/PaintedCanvas.h"
#include "app/FileProbes.h"
#include "app/HandOff.h"
#include "app/LooksBeside.h"
#include "app/TaskMemory.h"
#include "app/WorkStop.h"
#include "editor/pictures/CanvasDecode.h"
#include "editor/pictures/CanvasPictureNeeds.h"
#include "imaging/ModuleImage.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "model/FolvaneProject.h"
#include "model/Layer.h"
#include "model/OpenAlbum.h"
#include "model/Spread.h"
#include "model/SpreadItems.h"
#include "model/ZeelGroup.h"
#include "render/PlacementRepair.h"
#include "render/RenderCopy.h"
#include "render/SpreadThumbnails.h"
#include "ui/ControlAnchors.h"
#include "widgets/WQListbox.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLightSmall.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QMutex>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <QFontMetrics>
#include <cmath>
#include <utility>

namespace {
const QString kNotSynced = QStringLiteral("This album isn't synced to Galvorin yet...");

// An image of the first group of the first spread that carries a warning
// (a missing file) makes the cover misleading: there is none then.
bool firstGroupHasWarning(const Spread& spread)
{
    if (spread.ZeelGroups.isEmpty() || !spread.ZeelGroups.first() || !spread.ZeelGroups.first()->baseLayer)
        return false;
    for (const auto& image : spread.ZeelGroups.first()->baseLayer->sublayers)
        if (image && !image->warning.isEmpty())
            return true;
    return false;
}
// Every image item of the spread and its background image, each as large as
// the cover drawn `scale` pixels per print pixel shows it (a cover of some
// 140 pixels shows a photo of a group of hundreds in a few), laid out as the
// cover will be drawn.
QList<CoverPhoto> coverPhotos(Spread& copy, double scale)
{
    QList<CanvasPictureNeeds::Need> needs;
    SpreadRender::drawPlacedAsOnTheCanvas(copy, [&] {
        needs = CanvasPictureNeeds::ofOneDrawing(copy, scale);
        return QImage();
    });
    QList<CoverPhoto> photos;
    for (const CanvasPictureNeeds::Need& need : needs)
        if (need.item && SpreadItems::isImageItem(*need.item))
            photos << CoverPhoto{need.item, need.item->ImagePath, need.reduction, need.fit};
    return photos;
}

} // namespace

void CCMyAlbums::loadAlbum()
{
    if (m_list->selectedItems().size() != 1)
        return;
    const int row = m_list->currentRow();
    if (rowAlbumPending(row)) {
        showCardWaiting(row); // the album's arrival brings the card here again
        return;
    }
    m_cardWaiting = false;
    if (const auto tagged = rowProject(row)) {
        cp = tagged;
    } else {
        // Its file could not be read at all when the list read it (reading
        // it again here would hold the window up just to fail again): the
        // card stays as it was.
        m_notifications->DeleteAllRows();
        return;
    }

    // Whatever an earlier album without a file hid is shown again.
    for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_details[0], m_details[1], m_details[2], m_details[3],
                                                       m_notificationsHeading, m_open})
        w->setVisible(true);

    const QString name = cp->Name.isEmpty() ? m_list->Cell(row, 0) : cp->Name;
    m_hiddenName->setText(AlbumDetails::toCaption(name));
    m_name->update();

    // When the file was saved is looked at beside the window, as whether it
    // is still there: it may lie on a disk that does not answer.
    m_cardFile.reset();
    m_cardFileSlow = false;
    m_cardLookOut = false;
    ++m_cardLookRound;
    showCardLines();
    lookAtCardFile();

    makeCover();

    m_notifications->DeleteAllRows();
    if (cp->GalvoAlbID == -1 || cp->GalvoAlbID == 0) {
        m_notifications->AddRow(FeedbackRow{kNotSynced, std::monostate{}});
        return;
    }
    loadApproval();
    loadComments();
}

void CCMyAlbums::showCardLines()
{
    if (!cp)
        return;
    const QString size = AlbumDetails::sizeText(cp->Width(), cp->Height(), cp->DPI, cp->Units);
    const QString saved =
        m_cardFile && m_cardFile->saved.isValid() ? AlbumDetails::savedLine(m_cardFile->saved) : QString();
    const QStringList lines = AlbumDetails::cardLines(cp->AlbumCompany, cp->AlbumCompanySize, size,
                                                      AlbumDetails::spreadCountText(cp->Spreads.size()), saved);
    for (int i = 0; i < 4; ++i)
        m_details[i]->setText(AlbumDetails::toCaption(lines.value(i)));
    flowDetailLines();
}

void CCMyAlbums::lookAtCardFile()
{
    const int row = m_list->currentRow();
    const QString file = !cp ? QString() : cp->vqp.isEmpty() ? rowPath(row) : cp->vqp;
    if (m_cardLookOut || file.isEmpty())
        return;
    m_cardLookOut = true;
    const quint64 round = m_cardLookRound;
    lookBesideThen(file, [this, round](const AlbumFileLook& look) {
        if (round != m_cardLookRound)
            return; // another album's card meanwhile
        m_cardLookOut = false;
        const bool changed = !m_cardFile || m_cardFile->file != look.file || m_cardFile->readable != look.readable
                             || m_cardFile->saved != look.saved;
        m_cardFile = look;
        m_cardFileSlow = false;
        if (!changed)
            return;
        showCardLines();
        m_cover->update();
    });
    QTimer::singleShot(LooksBeside::kSaidAfterMs, this, [this, round] {
        if (round == m_cardLookRound && m_cardLookOut && !m_cardFile) {
            m_cardFileSlow = true;
            m_cover->update();
        }
    });
}

void CCMyAlbums::showCardWaiting(int row)
{
    ++m_cardLookRound;
    m_cardLookOut = false;
    m_cardFile.reset();
    m_cardFileSlow = false;
    // Not the album of another row meanwhile: its notifications and its
    // read marks stay with it.
    cp.reset();
    m_cardWaiting = true;
    cpSpreadPic = QImage();
    m_coverPending = false;
    m_coverSpread.reset();
    m_coverPhotos.clear();
    m_coverReads->begin(++m_coverGeneration); // a cover still being made is for another album
    for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_details[0], m_details[1], m_details[2], m_details[3],
                                                       m_notificationsHeading, m_open})
        w->setVisible(true);
    m_hiddenName->setText(AlbumDetails::toCaption(m_list->Cell(row, 0)));
    m_name->update();
    for (ZSLabelLightSmall* line : m_details)
        line->setText(QString());
    flowDetailLines();
    m_notifications->DeleteAllRows();
    m_cover->update();
    // A file not yet known to be there after a moment lies on a disk that
    // does not answer at once: the box says what the card waits for.
    m_cardWaitsForDisk = false;
    QTimer::singleShot(LooksBeside::kSaidAfterMs, this, [this, key = m_rowKeys.value(row)] {
        const int now = m_list->currentRow();
        if (m_cardWaiting && now >= 0 && m_rowKeys.value(now) == key && m_rowLooking.value(now)) {
            m_cardWaitsForDisk = true;
            m_cover->update();
        }
    });
}

void CCMyAlbums::makeCover()
{
    cpSpreadPic = QImage();
    m_coverPending = false;
    m_coverSpread.reset();
    m_coverPhotos.clear();
    const quint64 generation = ++m_coverGeneration;
    m_coverReads->begin(generation);
    if (cp->Spreads.isEmpty() || !cp->Spreads.first()) {
        m_cover->update();
        return;
    }
    // The cover is drawn from a copy of the first spread: placing it as the
    // canvas will (drawCover) leaves the album's own spread as it was read.
    m_coverSpread = RenderCopy::takeRenderCopy(*cp->Spreads.first());
    // Its photos at the cover's own scale, on this album whichever album the
    // editor holds, as drawCover draws it.
    const QSize box = coverBox();
    double scale = 0;
    if (cp->Width() > 0 && cp->Height() > 0)
        scale = ModuleImage::getAspectRatioWidth(cp->Width(), cp->Height(), box.width(), box.height()) / cp->Width();
    {
        const OpenAlbum::StandIn thisAlbum(OpenAlbum::Size{cp->Width(), cp->Height(), cp->Trim, cp->DPI});
        m_coverPhotos = coverPhotos(*m_coverSpread, scale);
    }
    if (m_coverPhotos.isEmpty()) {
        drawCover();
        return;
    }
    m_coverPending = true;
    m_cover->update();
    // One photo a thread; the last to finish hands them all over. The reads
    // get values only: what each decodes, and where its picture goes.
    struct Reads {
        QList<CanvasDecode::Decoded> decoded;
        QList<bool> came; // a photo is counted once, however its read ended
        QMutex lock;
        int left = 0;
    };
    auto reads = std::make_shared<Reads>();
    reads->decoded.resize(m_coverPhotos.size());
    reads->came.resize(m_coverPhotos.size());
    reads->left = int(m_coverPhotos.size());
    QPointer<CCMyAlbums> self(this);
    const std::shared_ptr<HomeScreenThreads::Receiver> receiver = m_coverReads;
    // Read here, as the cover is started: the decodes never read the
    // preference store.
    const QString colorProfile = ImagingPreferences::colorProfile();
    // The cover's call back is made here: a photo whose decode finds no
    // memory, or none to tell it, gives the cover no picture, and the cover
    // is drawn all the same.
    const auto covered = std::make_shared<HandOff::HandBack>(this, [self, generation, reads] {
        if (self)
            self->coverPhotosRead(generation, std::exchange(reads->decoded, {}));
    });
    for (qsizetype i = 0; i < m_coverPhotos.size(); ++i) {
        const CoverPhoto& photo = m_coverPhotos.at(i);
        // The cover is drawn once the last of its photos is in.
        const auto arrived = [generation, receiver, reads, covered, i](CanvasDecode::Decoded decoded) {
            {
                QMutexLocker locked(&reads->lock);
                if (!std::exchange(reads->came[i], true)) {
                    reads->decoded[i] = std::move(decoded);
                    --reads->left;
                }
                if (reads->left > 0)
                    return;
            }
            receiver->send(generation, *covered);
        };
        HandOff::start(
            HomeScreenThreads::coverPhotos(),
            [arrived, generation, receiver, colorProfile, path = photo.path, reduction = photo.reduction,
             fit = photo.fit, stop = WorkStop::screenWork()] {
                if (!receiver->current(generation))
                    return; // another album is on the card, or the panel has gone
                CanvasDecode::Decoded decoded;
                bool stopped = false;
                // A quit has no use for the cover and ends its decodes; a
                // decode that finds no memory gives no picture, as one that
                // fails.
                TaskMemory::run(
                    [&] {
                        stopped = !WorkStop::runStoppable(
                            stop, [&] { decoded = CanvasDecode::decode(path, reduction, fit, colorProfile); });
                    },
                    [] {});
                if (stopped)
                    return;
                arrived(std::move(decoded));
            });
    }
}

QSize CCMyAlbums::coverBox() const
{
    const double retina = widgetRetina() > 0 ? widgetRetina() : 1.0;
    return QSize(static_cast<int>(m_cover->width() * retina), static_cast<int>(m_cover->height() * retina));
}

void CCMyAlbums::coverPhotosRead(quint64 generation, const QList<CanvasDecode::Decoded>& decoded)
{
    if (generation != m_coverGeneration)
        return; // another album is on the card by now
    const QList<CoverPhoto> photos = std::exchange(m_coverPhotos, {});
    m_coverPixelsRead = 0;
    for (qsizetype i = 0; i < photos.size() && i < decoded.size(); ++i) {
        const CoverPhoto& photo = photos.at(i);
        const CanvasDecode::Decoded& read = decoded.at(i);
        m_coverPixelsRead += qint64(read.picture.width()) * read.picture.height();
        // The card previews an album not opened: what its photos' loads
        // would tell (a file refused, say) is told when the album opens.
        const LayerPtr item = photo.item.lock();
        if (!item || item->ImagePath != photo.path || read.picture.isNull())
            continue;
        item->setPwithoutshanking(read.picture);
        item->hasChanged = true;
        if (read.missing)
            item->warning = Layer::kFileMissing;
    }
    m_coverPending = false;
    drawCover();
}

void CCMyAlbums::drawCover()
{
    if (cp && m_coverSpread) {
        Spread& first = *m_coverSpread;
        const QSize box = coverBox();
        const int w = box.width();
        const int h = box.height();
        // Placed as the album's canvas will show it, also when the spread was
        // never shown after a change of album size, and on this album
        // whichever album the editor holds.
        const OpenAlbum::StandIn thisAlbum(OpenAlbum::Size{cp->Width(), cp->Height(), cp->Trim, cp->DPI});
        // The picture must outlive the copy.
        cpSpreadPic = SpreadRender::drawPlacedAsOnTheCanvas(first, [&] {
            return SpreadRender::Thumbnail(first, w, h).copy();
        });
        if (firstGroupHasWarning(first))
            cpSpreadPic = QImage();
    }
    m_coverSpread.reset();
    m_cover->update();
}

QString CCMyAlbums::coverMessage() const
{
    if (m_cardWaiting && m_cardWaitsForDisk)
        return QStringLiteral("Waiting for the disk that holds this album to answer");
    if (coverPending() || !cpSpreadPic.isNull() || !cp || cp->vqp.isEmpty())
        return {};
    // As the last look at the file found it (the box's drawing looks again).
    if (!m_cardFile)
        return m_cardFileSlow ? QStringLiteral("Waiting for the disk that holds this album to answer") : QString();
    if (!m_cardFile->file)
        return QStringLiteral("File not found");
    if (m_cardFile->readable)
        return QStringLiteral("Images not found");
    return QStringLiteral("File cannot be read");
}

void CCMyAlbums::Canvas1_Paint(QPainter& g)
{
    const int W = m_cover->width();
    const int H = m_cover->height();
    g.fillRect(0, 0, W, H, m_card->palette().color(QPalette::Window));
    if (!cpSpreadPic.isNull()) {
        const int fittedWidth = static_cast<int>(ModuleImage::getAspectRatioWidth(cpSpreadPic.width(), cpSpreadPic.height(), W, H));
        const int fittedHeight = static_cast<int>(ModuleImage::getAspectRatioHeight(cpSpreadPic.width(), cpSpreadPic.height(), W, H));
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(QRect((W - fittedWidth) / 2, 0, fittedWidth, fittedHeight), cpSpreadPic);
        return;
    }
    const int boxHeight = static_cast<int>(H * 0.8);
    g.fillRect(0, 0, W, boxHeight, QColor(0xEA, 0xEA, 0xEA));
    g.setPen(QColor(0xC7, 0xC7, 0xC7));
    g.drawRect(0, 0, W - 1, boxHeight - 1);
    if (m_cardWaiting && !m_cardWaitsForDisk)
        return; // the album is still being read: nothing to tell yet
    if (!m_cardWaiting && (!cp || cp->vqp.isEmpty())) {
        // No album: the card has nothing to name or open.
        for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_details[0], m_details[1], m_details[2],
                                                           m_details[3], m_notificationsHeading, m_open})
            w->setVisible(false);
        return;
    }
    // The file may have gone, or come back, since it was last looked at.
    if (!m_cardWaiting && !coverPending())
        lookAtCardFile();
    const QString message = coverMessage();
    QFont font = g.font();
    font.setPixelSize(11);
    g.setFont(font);
    g.setPen(QColor(0x33, 0x33, 0x33));
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(message);
    const int wrappedHeight = metrics.boundingRect(QRect(0, 0, W, 1000), Qt::TextWordWrap, message).height();
    g.drawText(QPoint((W - textWidth) / 2, static_cast<int>(H * 0.8 / 2 + wrappedHeight / 2.0 - 5)), message);
}

void CCMyAlbums::Canvas2_Paint(QPainter& g)
{
    const int W = m_name->width();
    g.fillRect(0, 0, W, m_name->height(), QColor(0xF2, 0xF2, 0xF2));
    g.setPen(m_hiddenName->TextColor());
    g.setFont(m_hiddenName->font());
    const QString name = AlbumDetails::fromCaption(m_hiddenName->text());
    g.drawText(QPoint(0, 20), g.fontMetrics().elidedText(name, Qt::ElideRight, W));
}

void CCMyAlbums::flowDetailLines()
{
    constexpr int kFirstTop = 53;
    constexpr int kLineStep = 16;
    constexpr int kLineHeight = 20;
    int top = kFirstTop;
    for (ZSLabelLightSmall* label : m_details) {
        label->setWordWrap(true);
        label->ensurePolished(); // measured in the theme's style
        const QFontMetrics metrics(label->font());
        const int lines = metrics.horizontalAdvance(label->text()) > label->contentsRect().width() ? 2 : 1;
        label->setGeometry(label->x(), top, label->width(), kLineHeight + kLineStep * (lines - 1));
        m_anchors->retake(label);
        top += kLineStep * lines;
    }
}
