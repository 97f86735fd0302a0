// The right panel's and the tools' remaining handlers: wiring them, the
// lock-border button, the Mix it Up buttons with their press counter and
// first-use tips, and the spread pop-up that opens the spread strip.
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"

#include "app/AppContext.h"
#include "app/FirstRunTips.h"
#include "model/FolvaneProject.h"
#include "model/LeadingNumber.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "render/DisplayFlags.h"
#include "render/SpreadThumbnails.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <cmath>

namespace {

// A press counter kept in the preferences as decimal text: the next count,
// stored; what is not a number counts as 0.
qint64 countPress(const char* key)
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return 0;
    const QString name = QString::fromLatin1(key);
    const QString stored = prefs->getValue(name).toString().trimmed();
    const qint64 n = stored.isEmpty() ? 1 : truncatedInteger(leadingNumber(stored) + 1);
    prefs->setValue(name, n);
    return n;
}

// Hands the designs grid's pointer-entering, key and wheel events to the
// editor's handlers.
class DesignsGridEvents : public QObject {
public:
    DesignsGridEvents(ccZeel& editor)
        : QObject(&editor)
        , m_editor(editor)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Enter:
            m_editor.WQGridListboxDesigns_MouseEnter();
            break;
        case QEvent::KeyPress: {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (!text.isEmpty() && m_editor.WQGridListboxDesigns_KeyDown(text))
                return true;
            break;
        }
        case QEvent::Wheel: {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            const QPoint p = wheel->position().toPoint();
            if (m_editor.WQGridListboxDesigns_MouseWheel(p.x(), p.y(), wheel->angleDelta().x(),
                                                         wheel->angleDelta().y()))
                return true;
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ccZeel& m_editor;
};

} // namespace

WQButton* ccZeel::WQButtonlockBorder() const
{
    return findChild<WQButton*>(QStringLiteral("WQButtonlockBorder"), Qt::FindDirectChildrenOnly);
}

void ccZeel::wireSidePanels()
{
    // The lock-border button stands on the editor itself, beside the tools
    // panel's lock; the design keeps it out of view.
    auto* lockBorder = new WQButton(this);
    lockBorder->setObjectName(QStringLiteral("WQButtonlockBorder"));
    lockBorder->setGeometry(1118, 130, 20, 36);
    lockBorder->setCaption(QStringLiteral("unlock"));
    lockBorder->sticky = false;
    lockBorder->setToolTip(QStringLiteral("Make border and margin the same size"));
    lockBorder->setVisible(false);
    connect(lockBorder, &WQButton::action, this, &ccZeel::WQButtonlockBorder_action);

    connect(WQColorSelectorStroke(), &WQColorSelector::Action, this, &ccZeel::WQColorSelectorStroke_Action);
    connect(WQButtonShuffle(), &ZSButtonPicture::Action, this, &ccZeel::WQButtonShuffle_Action);
    connect(WQButtonBack(), &ZSButtonPicture::Action, this, &ccZeel::WQButtonBack_Action);
    ZSPopupSpreads()->PopupOptions = [this](QMenu& menu) { return ZSPopupSpreads_PopupOptions(menu); };

    WQGridListbox* grid = WQGridListboxDesigns();
    connect(grid, &WQGridListbox::gridCountChanged, this,
            [this](qint64 count) { WQGridListboxDesigns_gridCountChanged(count); });
    auto* gridEvents = new DesignsGridEvents(*this);
    grid->installEventFilter(gridEvents);
    grid->viewport()->installEventFilter(gridEvents);
    WQGridListboxDesigns_Open();
}

void ccZeel::WQButtonShuffle_Action()
{
    const qint64 n = countPress("personalMixitUpCounter");
    if ((n == 5 || n == 100) && parentWindow) {
        const QRect frame = parentWindow->windowFrame();
        const ZSButtonPicture* b = WQButtonShuffle();
        const int x = int(std::trunc(frame.left() + this->x() + b->x() + b->width() / 2.0));
        const int y = frame.top() + this->y() + b->y();
        if (n == 5)
            parentWindow->showTip(x, y, QStringLiteral("If you want to swap images..."),
                                  QStringLiteral("You can double click on an image in the collage, then drag it to "
                                                 "swap.  Easy peasy."),
                                  QStringLiteral("SW"), QString(), QString(),
                                  int(Globals::FirstRunTip::SwapImagesMixItUp));
        else
            parentWindow->showTip(x, y, QStringLiteral("Mix it Up at warp speed"),
                                  QStringLiteral("Try using the [spacebar] key to Mix it Up!, it'll change how you do "
                                                 "things."),
                                  QStringLiteral("SW"), QStringLiteral("Full shortcut list here"),
                                  Globals::keyboardShortcutsUrl(), int(Globals::FirstRunTip::MixItUpSpacebar));
    }
    shuffleimages(false);
}

void ccZeel::WQButtonBack_Action()
{
    shuffleBackwards();
}

QAction* ccZeel::ZSPopupSpreads_PopupOptions(QMenu&)
{
    CCSpreadSelector* strip = CCSpreadSelectorUniversal();
    CCBubbleWindowGeneric* bubble = CCBubbleWindowGeneric1();
    strip->ccs = this;
    FolvaneProject* album = openProject();
    if (!currentSpread || !album)
        return nullptr;
    const qint64 order = currentSpread->Order;
    const qint64 last = album->Spreads.size() - 1;
    if (order == 0)
        WQButtonIconPrevious()->setVisible(false);
    if (order < last)
        WQButtonIconNext()->setVisible(true);
    if (order > 0)
        WQButtonIconPrevious()->setVisible(true);
    if (order >= last)
        WQButtonIconNext()->setVisible(false);

    if (strip->isVisible()) {
        bubble->hide();
        strip->hide();
        CanvasPreview()->setEnabled(true);
        DrawPreview(true, -1);
        return nullptr;
    }
    refreshWQCinCCSS();
    const ZSPopup* popup = ZSPopupSpreads();
    const QRect at(popup->mapTo(this, QPoint(0, 0)), popup->size());
    const int left = at.left() + at.width() - 15 - strip->width() / 2;
    placeControl(strip, QRect(left, at.top() + at.height() + 24, strip->width(), strip->height()));
    strip->show();
    placeControl(bubble, QRect(strip->x(), at.top() + at.height() + 4, strip->width(), strip->height() + 30));
    bubble->show();
    // The bubble is the strip's backdrop.
    bubble->raise();
    strip->raise();
    // Mirrors the editor's spread without hearing it back as a click.
    strip->CellBrowser1.DeselectAll(true);
    strip->CellBrowser1.SelectCell(album->Spreads.indexOf(currentSpread), true);
    DrawPreview(true, -1);
    return nullptr;
}
