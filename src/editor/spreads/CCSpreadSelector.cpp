#include "editor/spreads/CCSpreadSelector.h"

#include "app/HandOff.h"

#include "editor/EditorHost.h"
#include "editor/spreads/SpreadCellPicture.h"
#include "editor/spreads/SpreadThumbnailQueue.h"
#include "editor/ccZeel.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "editor/PreferenceColour.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "model/FolvaneProject.h"
#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "render/SpreadThumbnails.h"
#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSScrollBar.h"

#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <cmath>

namespace {

constexpr int kBarWidth = 15;

qint64 cut(double value)
{
    return static_cast<qint64>(std::trunc(value));
}

// A spread's stand-in until its thumbnail arrives: its background colour at
// the album's proportions within the box.
QImage blankThumbnail(const Spread& spread, QSize box)
{
    double w = box.width();
    double h = box.height();
    if (spread.vqp && spread.vqp->Width() > 0 && spread.vqp->Height() > 0) {
        w = ModuleImage::getAspectRatioWidth(spread.vqp->Width(), spread.vqp->Height(), box.width(), box.height());
        h = ModuleImage::getAspectRatioHeight(spread.vqp->Width(), spread.vqp->Height(), box.width(), box.height());
    }
    QImage picture(std::max(1, int(w)), std::max(1, int(h)), QImage::Format_ARGB32_Premultiplied);
    QColor colour = spread.bgColor.toQColor();
    colour.setAlpha(255);
    picture.fill(colour);
    return picture;
}

// The add cell's picture: white, the size of the last spread's thumbnail,
// with the add icon in the middle.
QImage addCellThumbnail(QSize size)
{
    QImage picture(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    const QImage icon = PictureResources::picture(QStringLiteral("addspread"));
    if (!icon.isNull()) {
        QPainter g(&picture);
        g.drawImage(QPoint((picture.width() - icon.width()) / 2, (picture.height() - icon.height()) / 2), icon);
    }
    return picture;
}

WQCellRef spreadCell(const std::shared_ptr<Spread>& spread, const QImage& thumbnail)
{
    WQCellRef cell = WQCell::create();
    cell->spread1 = spread;
    cell->fileName = spread->Name();
    cell->setThumbnail(thumbnail);
    return cell;
}

} // namespace

CCSpreadSelector::CCSpreadSelector(QWidget* parent)
    : QWidget(parent)
    , CellBrowser1(*new CellBrowser(this))
    , ZSScrollBar2(*new ZSScrollBar(this))
    , m_thumbnails(new SpreadThumbnailQueue(this))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xEA, 0xEA, 0xEA));
    setPalette(palette);
    resize(710, 438);

    CellBrowser1.setObjectName(QStringLiteral("CellBrowser1"));
    CellBrowser1.cellWidth = 170;
    CellBrowser1.cellHeight = 115;
    CellBrowser1.colorBackground = QColor(217, 217, 217);
    CellBrowser1.colorSelection = QColor(234, 234, 234);

    ZSScrollBar2.setObjectName(QStringLiteral("ZSScrollBar2"));
    ZSScrollBar2.horizontal = false;
    ZSScrollBar2.LiveScroll = true;
    ZSScrollBar2.Minimum = 0;
    ZSScrollBar2.PageStep = -1;
    ZSScrollBar2.BackgroundColorResting = QColor(218, 218, 218);
    ZSScrollBar2.BackgroundColorHover = QColor(255, 255, 255);
    ZSScrollBar2.KnobColor = QColor(51, 51, 51);
    ZSScrollBar2.CustomKnobColor = false;
    setTabOrder(&ZSScrollBar2, &CellBrowser1);

    const auto direct = Qt::DirectConnection;
    connect(&ZSScrollBar2, &ZSScrollBar::ValueChanged, this, &CCSpreadSelector::ZSScrollBar2_ValueChanged, direct);
    connect(&CellBrowser1, &CellBrowser::CellsReordered, this, &CCSpreadSelector::CellBrowser1_CellsReordered, direct);
    connect(&CellBrowser1, &CellBrowser::CellSelected, this, &CCSpreadSelector::CellBrowser1_CellSelected, direct);
    connect(&CellBrowser1, &CellBrowser::CellDoubleClicked, this, &CCSpreadSelector::CellBrowser1_CellDoubleClicked,
            direct);
    connect(&CellBrowser1, &CellBrowser::ScrollMaxChange, this, &CCSpreadSelector::CellBrowser1_ScrollMaxChange,
            direct);
    connect(&CellBrowser1, &CellBrowser::CellDeleted, this, &CCSpreadSelector::CellBrowser1_CellDeleted, direct);
    CellBrowser1.customCellPictureEvent = [this](const WQCellRef& cell) {
        return CellBrowser1_customCellPictureEvent(cell);
    };
    CellBrowser1.MouseWheel = [this](int x, int y, int dx, int dy) { return CellBrowser1_MouseWheel(x, y, dx, dy); };
    CellBrowser1.NewCell = [this](qint64 index) { return CellBrowser1_NewCell(index); };
    CellBrowser1.MouseDown = [this](int x, int y) { return CellBrowser1_MouseDown(x, y); };
    connect(m_thumbnails, &SpreadThumbnailQueue::arrived, this, &CCSpreadSelector::thumbnailArrived, direct);
}

CCSpreadSelector::~CCSpreadSelector() = default;

void CCSpreadSelector::leaveEvent(QEvent*)
{
    // Carrying a cell to another place is no leaving.
    if (CellBrowser1.dragging())
        return;
    emit MouseExit();
}

void CCSpreadSelector::resizeEvent(QResizeEvent*)
{
    // The browser takes the panel less the bar; the bar keeps its width at
    // the right edge.
    CellBrowser1.setGeometry(0, 0, std::max(0, width() - kBarWidth), height());
    ZSScrollBar2.setGeometry(std::max(0, width() - kBarWidth), 0, kBarWidth, height());
}

// ---- filling and thumbnails ----

QSize CCSpreadSelector::thumbnailBox() const
{
    const double r = widgetRetina();
    return QSize(int(cut(double(CellBrowser1.cellWidth) * r)), int(cut(double(CellBrowser1.cellHeight) * r)));
}

void CCSpreadSelector::fillFromSpreads(const QList<std::shared_ptr<Spread>>& spreads)
{
    m_thumbnails->forget(false);
    CellBrowser1.DeleteAllCells();
    const QSize box = thumbnailBox();
    QList<WQCellRef> made;
    QSize lastSize = box;
    // Spreads of one background colour share one stand-in picture, so a
    // long album's strip costs a picture per spread only as thumbnails come.
    QHash<std::pair<QRgb, const FolvaneProject*>, QImage> blanks;
    for (qsizetype i = 0; i < spreads.size(); ++i) {
        const std::shared_ptr<Spread>& spread = spreads.at(i);
        if (!spread)
            continue;
        spread->Order = i;
        const QImage& kept = spread->bufferThumbnail;
        const bool fits = !kept.isNull() && (kept.width() == box.width() || kept.height() == box.height());
        QImage thumbnail = kept;
        if (!fits) {
            QImage& blank = blanks[{spread->bgColor.toQColor().rgb(), spread->vqp}];
            if (blank.isNull())
                blank = blankThumbnail(*spread, box);
            thumbnail = blank;
        }
        made << spreadCell(spread, thumbnail);
        lastSize = thumbnail.size();
        if (!fits)
            m_thumbnails->ask(spread, box);
    }
    WQCellRef add = WQCell::create();
    add->addcell = true;
    add->fileName = QStringLiteral("Add Spread");
    add->setThumbnail(addCellThumbnail(lastSize));
    made << add;
    CellBrowser1.AddCells(made);
}

void CCSpreadSelector::askThumbnail(const std::shared_ptr<Spread>& spread)
{
    m_thumbnails->ask(spread, thumbnailBox());
}

void CCSpreadSelector::clearForNewProject()
{
    // The renders under way read nothing of the album that goes: they are
    // not waited for, and what they answer is dropped.
    m_thumbnails->forget(false);
    CellBrowser1.DeleteAllCells();
    CellBrowser1.update();
}

void CCSpreadSelector::thumbnailArrived(const std::shared_ptr<Spread>& spread, const QImage& picture)
{
    if (!spread || picture.isNull())
        return;
    spread->bufferThumbnail = picture;
    const auto show = [&](qsizetype i) {
        const WQCellRef& cell = CellBrowser1.cells.at(i);
        cell->setThumbnail(picture);
        cell->cellPictureBuffer = QImage();
        // Only a cell in view costs a repaint.
        if (i >= CellBrowser1.firstVisibleCellIndex() && i <= CellBrowser1.lastVisibleCellIndex())
            CellBrowser1.update();
    };
    // A spread's cell stands at its order (the strip is filled in that
    // order), so a long album's thumbnails arrive without a walk each.
    const qsizetype atOrder = spread->Order;
    if (atOrder >= 0 && atOrder < CellBrowser1.cells.size() && CellBrowser1.cells.at(atOrder)->spread1 == spread) {
        show(atOrder);
        return;
    }
    for (qsizetype i = 0; i < CellBrowser1.cells.size(); ++i)
        if (CellBrowser1.cells.at(i)->spread1 == spread)
            show(i);
}

// ---- scrolling ----

void CCSpreadSelector::ZSScrollBar2_ValueChanged(qint64 value)
{
    CellBrowser1.setScrollValue(value);
}

void CCSpreadSelector::CellBrowser1_ScrollMaxChange(qint64 maximum)
{
    ZSScrollBar2.PageStep = CellBrowser1.cellHeight;
    if (maximum == ZSScrollBar2.Maximum())
        return;
    // Raised from inside the browser's paint, where the bar must not redraw
    // (a new maximum redraws it at once): the bar takes the new range right
    // after the paint.
    QPointer<CCSpreadSelector> self(this);
    HandOff::queue(this, [self, maximum] {
        if (!self)
            return;
        ZSScrollBar& bar = self->ZSScrollBar2;
        bar.setMaximum(maximum);
        // A shorter album (a deletion, another album) must not leave the
        // browser scrolled past its end.
        if (bar.Value() > maximum)
            bar.setValue(maximum);
    });
}

bool CCSpreadSelector::CellBrowser1_MouseWheel(int, int, int dx, int dy)
{
    if (dx != 0) {
        ZSScrollBar2.setValue(ZSScrollBar2.Value() + dx);
        return true;
    }
    if (dy != 0) {
        ZSScrollBar2.setValue(ZSScrollBar2.Value() + dy);
        return true;
    }
    return false;
}

// ---- cell pictures ----

QImage CCSpreadSelector::CellBrowser1_customCellPictureEvent(const WQCellRef& cell)
{
    if (!cell)
        return {};
    return SpreadCellPicture::build(*cell, withinCellDelete(cell), widgetRetina());
}

bool CCSpreadSelector::withinCellDelete(const WQCellRef& cell) const
{
    return cell && SpreadCellPicture::withinCellDelete(*cell, widgetRetina());
}

// ---- selection ----

void CCSpreadSelector::CellBrowser1_CellSelected(const WQCellRef& cell)
{
    if (!cell)
        return;
    if (cell->addcell) {
        addSpread();
        return;
    }
    selectSpread(cell, false);
}

void CCSpreadSelector::CellBrowser1_CellDoubleClicked(const WQCellRef& cell)
{
    if (!cell || cell->addcell)
        return;
    selectSpread(cell, true);
}

void CCSpreadSelector::selectSpread(const WQCellRef& cell, bool raiseHide)
{
    try {
        if (!ccs)
            return;
        if (ccs->gettingLayouts)
            return;
        ccs->closeTextBoxDialog();
        if (raiseHide)
            emit hideParent();
        if (!cell->spread1)
            throw NilObjectException(QStringLiteral("A spread cell without its spread"));
        const qint64 order = cell->spread1->Order;
        if (ccs->currentSpread) {
            if (ccs->currentSpread->Order == order) {
                ccs->CanvasPreview()->setEnabled(true);
                ccs->DrawPreview(true, -1);
                return;
            }
            if (ccs->currentSpread->History.lastIndex() >= 1 && ccs->parentWindow)
                ccs->parentWindow->autosave();
        }
        FolvaneProject* album = ccs->openProject();
        if (!album)
            throw NilObjectException(QStringLiteral("No open album"));
        if (order < 0 || order > album->Spreads.size() - 1)
            return;
        ccs->loadFolvaneProjectCurrentSpread(order, true);
        CCFeedback* feedback = ccs->CCFeedback1();
        if (!feedback->isHidden()) {
            feedback->ccs = ccs;
            feedback->loadComments(false);
        }
        ccs->CanvasPreview()->setEnabled(true);
        ccs->DrawPreview(true, -1);
    } catch (const NilObjectException&) {
    } catch (const OutOfBoundsException&) {
    }
}

// ---- adding ----

void CCSpreadSelector::addSpread()
{
    if (!ccs)
        return;
    FolvaneProject* album = ccs->openProject();
    if (!album)
        return;
    const qint64 count = album->Spreads.size();
    // At or above the supplier's maximum (0 means no limit).
    if (album->minSpreadCount != 0 && album->maxSpreadCount != 0 && count >= album->maxSpreadCount) {
        Answers::notice(QStringLiteral("The album supplier has set the maximum spreads to ")
                        + QString::number(album->maxSpreadCount) + QStringLiteral("."));
        return;
    }
    if (count >= FolvaneProject::kMostSpreads) {
        Answers::notice(QStringLiteral("An album can have at most %1 spreads.").arg(FolvaneProject::kMostSpreads));
        return;
    }
    auto spread = std::make_shared<Spread>();
    spread->vqp = album;
    album->Spreads.append(spread);
    spread->Order = album->Spreads.size() - 1;
    Preferences* prefs = appContext().prefs;
    const QString stored = prefs ? prefs->getValue(QStringLiteral("backgroundColorDefault")).toString() : QString();
    spread->bgColor = colourFromPreference(stored).value_or(Color::rgb(255, 255, 255));

    // An empty spread renders at once: its background alone.
    const QSize box = thumbnailBox();
    const std::shared_ptr<Spread> added = album->Spreads.at(spread->Order);
    WQCellRef cell = spreadCell(added, SpreadRender::Thumbnail(*added, box.width(), box.height()));
    const qint64 before = CellBrowser1.cells.size() - 1;
    CellBrowser1.InsertCell(before, cell);
    CellBrowser1.DeselectAll(false);
    CellBrowser1.SelectCell(CellBrowser1.cells.size() - 2, false);
    if (ccs->currentSpread)
        ccs->addUndoState(QStringLiteral("Add Spread"));
}

WQCellRef CCSpreadSelector::CellBrowser1_NewCell(qint64)
{
    return {};
}

// ---- deleting ----

bool CCSpreadSelector::CellBrowser1_MouseDown(int x, int y)
{
    const WQCellRef cell = CellBrowser1.getCellFromXY(x, y);
    if (!cell || cell->addcell || !withinCellDelete(cell))
        return false;
    FolvaneProject* album = ccs ? ccs->openProject() : nullptr;
    if (!album)
        return false;
    const qint64 count = album->Spreads.size();
    // At or below the supplier's minimum (0 means no limit).
    if (album->minSpreadCount != 0 && album->maxSpreadCount != 0 && count <= album->minSpreadCount) {
        Answers::notice(QStringLiteral("The album supplier has set the minimum spreads to ")
                        + QString::number(album->minSpreadCount) + QStringLiteral("."));
        return false;
    }
    if (CellBrowser1.cells.size() == 2) {
        Answers::notice(QStringLiteral("Sorry, we can't delete the last spread ;-)"));
        return false;
    }
    const bool shown = isVisible();
    const bool yes = Answers::yesNo(QStringLiteral("Are you sure you want to delete the spread?"));
    if (yes) {
        const qint64 index = CellBrowser1.cells.indexOf(cell);
        CellBrowser1.DeleteCell(index);
        const qint64 last = CellBrowser1.cells.size() - 1;
        CellBrowser1.SelectCell(index < last ? index : last - 1, false);
    }
    // The question took the pointer off the strip, which hid it and its
    // bubble: both come back.
    if (shown && !isVisible()) {
        if (ccs)
            ccs->CCBubbleWindowGeneric1()->show();
        show();
        raise();
    }
    return yes;
}

void CCSpreadSelector::CellBrowser1_CellDeleted(qint64 index)
{
    if (!ccs)
        return;
    FolvaneProject* album = ccs->openProject();
    if (!album || index < 0 || index > album->Spreads.size() - 1)
        return;
    album->Spreads.removeAt(index);
    for (qsizetype i = 0; i < album->Spreads.size(); ++i)
        if (album->Spreads.at(i))
            album->Spreads.at(i)->Order = i;
    ccs->currentSpread.reset();
    ccs->currentZG.reset();
    ccs->loadFolvaneProjectSpreads(0);
    if (album->GalvoAlbID > 0)
        album->wasReordered = true;
    // No undo state records it: the album counts as changed until saved.
    album->markChanged();
}

// ---- reordering ----

void CCSpreadSelector::CellBrowser1_CellsReordered()
{
    if (!ccs)
        return;
    FolvaneProject* album = ccs->openProject();
    if (!album)
        return;
    QList<std::shared_ptr<Spread>> order;
    for (const WQCellRef& cell : CellBrowser1.cells)
        if (cell && cell->spread1)
            order << cell->spread1;
    // The counts are checked before anything is written: a strip out of
    // step with the album is rebuilt from it.
    if (order.size() != album->Spreads.size()) {
        Answers::notice(QStringLiteral("There was a problem reordering the spreads"));
        ccs->loadFolvaneProjectSpreads(0);
        return;
    }
    for (qsizetype i = 0; i < CellBrowser1.cells.size(); ++i) {
        const WQCellRef& cell = CellBrowser1.cells.at(i);
        if (!cell || !cell->spread1)
            continue;
        cell->spread1->Order = i;
        cell->fileName = cell->spread1->Name();
        cell->cellPictureBuffer = QImage();
    }
    album->Spreads = order;
    if (album->GalvoAlbID > 0)
        album->wasReordered = true;
    // No undo state records it: the album counts as changed until saved.
    album->markChanged();
    CellBrowser1.update();
    if (ccs->currentSpread) {
        const QString name = QStringLiteral("Spread ") + QString::number(ccs->currentSpread->Order + 1);
        ccs->ZSPopupSpreads()->Options = QStringList{name};
        ccs->ZSPopupSpreads()->setCurrentText(name);
    }
}
