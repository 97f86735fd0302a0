#include "editor/colours/BubbleWindows.h"

#include "app/DebugLog.h"
#include "editor/EditorCompanions.h"
#include "editor/ccZeel.h"
#include "editor/colours/CCBGColor.h"
#include "editor/colours/CCMarginColor.h"
#include "editor/colours/ChooserButton.h"
#include "editor/colours/OutputColourDefaults.h"
#include "model/Spread.h"
#include "widgets/ZSButtonPicture.h"

namespace {

bool named(const QString& name, const char* button)
{
    return name.compare(QLatin1String(button), Qt::CaseInsensitive) == 0;
}

} // namespace

CustomWinBubbleSpreads::CustomWinBubbleSpreads()
    : BubbleWindow("CustomWinBubbleSpreads", 730, 476, QStringLiteral("NM"), false)
{
    setAutoFillBackground(true);
    m_strip = new CCSpreadSelector(this);
    m_strip->setObjectName(QStringLiteral("CCSpreadSelector1"));
    m_strip->setGeometry(20, 20, 710, 438);
    m_strip->setFocusPolicy(Qt::NoFocus);
    QObject::connect(m_strip, &CCSpreadSelector::hideParent, this, [this] { CCSpreadSelector1_hideParent(); });
}

void CustomWinBubbleSpreads::outlineFailed()
{
    DebugLog::ZSSaveDebugLog(QStringLiteral("oob CustomWinBubbleSpreads.makeVQshape"));
}

customWinBubbleMarginColor::customWinBubbleMarginColor()
    : BubbleWindow("customWinBubbleMarginColor", 125, 110, QStringLiteral("NE"), true)
{
    m_chooser = new CCMarginColor(this);
    m_chooser->setObjectName(QStringLiteral("CCMarginColor1"));
    m_chooser->setGeometry(0, 20, 125, 80);
}

customWinBubbleBGcolor::customWinBubbleBGcolor()
    : BubbleWindow("customWinBubbleBGcolor", 125, 112, QStringLiteral("NM"), true)
{
    m_chooser = new CCBGColor(this);
    m_chooser->setObjectName(QStringLiteral("CCBGColor1"));
    m_chooser->setGeometry(0, 12, 125, 100);
    QObject::connect(m_chooser, &CCBGColor::hideParent, this, [this] { CCBGColor1_hideParent(); });
}

bool customWinBubbleBGcolor::outlineSizeAccepted(const BubbleOutlineSizes& sizes) const
{
    return sizes.W >= 1 && sizes.W <= 32766 && sizes.Hb >= 1 && sizes.Hb <= 32766;
}

void customWinBubbleBGcolor::afterShown()
{
    if (m_chooser->ccs && m_chooser->ccs->currentSpread)
        m_chooser->oldBGColor = m_chooser->ccs->currentSpread->bgColor;
}

customWinBubbleBGcolorPrefs::customWinBubbleBGcolorPrefs()
    : BubbleWindow("customWinBubbleBGcolorPrefs", 125, 112, QStringLiteral("NM"), true)
{
    m_chooser = new CCBGColor(this);
    m_chooser->setObjectName(QStringLiteral("CCBGColor1"));
    m_chooser->setGeometry(0, 12, 125, 100);
    QObject::connect(m_chooser, &CCBGColor::hideParent, this, [this] { CCBGColor1_hideParent(); });
    QObject::connect(m_chooser, &CCBGColor::ButtonClicked, this,
                     [this](const QString& name) { CCBGColor1_ButtonClicked(m_chooser, name); });
}

void customWinBubbleBGcolorPrefs::beforeSetup()
{
    m_chooser->ZSButtonPictureImage()->setVisible(false);
}

void customWinBubbleBGcolorPrefs::CCBGColor1_ButtonClicked(CCBGColor* chooser, const QString& name)
{
    OutputColourDefaults* pane = chooser ? chooser->ccpo : nullptr;
    if (!pane)
        return;
    const Color old = pane->backgroundColorDefault();
    if (named(name, "ZSButtonPictureBlack")) {
        pane->setBackgroundColorDefault(Color{0, 0, 0, 0});
    } else if (named(name, "ZSButtonPictureWhite")) {
        pane->setBackgroundColorDefault(Color{255, 255, 255, 0});
    } else if (named(name, "ZSButtonPictureOther")) {
        Color picked;
        if (pickChooserColour(pane->backgroundColorDefault(), picked))
            pane->setBackgroundColorDefault(picked);
    }
    pane->refreshBackgroundSwatch();
    pane->promptBGChange(old);
}

customWinBubbleMarginColorPrefs::customWinBubbleMarginColorPrefs()
    : BubbleWindow("customWinBubbleMarginColorPrefs", 125, 110, QStringLiteral("NM"), true)
{
    m_chooser = new CCMarginColor(this);
    m_chooser->setObjectName(QStringLiteral("CCMarginColor1"));
    m_chooser->setGeometry(0, 20, 125, 80);
    QObject::connect(m_chooser, &CCMarginColor::hideParent, this, [this] { CCMarginColor1_hideParent(); });
    QObject::connect(m_chooser, &CCMarginColor::buttonClicked, this,
                     [this](const QString& name) { CCMarginColor1_buttonClicked(m_chooser, name); });
}

void customWinBubbleMarginColorPrefs::CCMarginColor1_buttonClicked(CCMarginColor* chooser, const QString& name)
{
    OutputColourDefaults* pane = chooser ? chooser->ccpo : nullptr;
    if (!pane)
        return;
    const Color old = pane->marginColorDEfault();
    if (named(name, "ZSButtonPictureBlack")) {
        pane->setMarginColorDEfault(Color{0, 0, 0, 0});
    } else if (named(name, "ZSButtonPictureWhite")) {
        pane->setMarginColorDEfault(Color{255, 255, 255, 0});
    } else if (named(name, "ZSButtonPictureTrans")) {
        pane->setMarginColorDEfault(Color{255, 255, 255, 255});
    } else if (named(name, "ZSButtonPictureOther")) {
        Color picked;
        if (pickChooserColour(pane->marginColorDEfault(), picked))
            pane->setMarginColorDEfault(picked);
    }
    pane->promptMarginColorChange(old);
}

namespace {

// Each window class's guarded slot: a closed window is gone, and the next
// accessor call makes a new one.
template <class W>
QPointer<W>& slotOf()
{
    static QPointer<W> slot;
    return slot;
}

// Closes the window held in the slot when one is open; makes none.
template <class W>
void closeIfOpen()
{
    if (W* open = slotOf<W>().data(); open && !open->isClosed())
        open->close();
}

} // namespace

namespace BubbleWindows {

::CustomWinBubbleSpreads* CustomWinBubbleSpreads()
{
    return BubbleWindow::implicitInstance(slotOf<::CustomWinBubbleSpreads>());
}

::customWinBubbleMarginColor* customWinBubbleMarginColor()
{
    return BubbleWindow::implicitInstance(slotOf<::customWinBubbleMarginColor>());
}

::customWinBubbleBGcolor* customWinBubbleBGcolor()
{
    return BubbleWindow::implicitInstance(slotOf<::customWinBubbleBGcolor>());
}

::customWinBubbleBGcolorPrefs* customWinBubbleBGcolorPrefs()
{
    return BubbleWindow::implicitInstance(slotOf<::customWinBubbleBGcolorPrefs>());
}

::customWinBubbleMarginColorPrefs* customWinBubbleMarginColorPrefs()
{
    return BubbleWindow::implicitInstance(slotOf<::customWinBubbleMarginColorPrefs>());
}

void closeOutputPaneWindows()
{
    customWinBubbleMarginColorPrefs()->close();
    customWinBubbleBGcolorPrefs()->close();
}

void closeEditorWindows()
{
    closeIfOpen<::CustomWinBubbleSpreads>();
    closeIfOpen<::customWinBubbleBGcolor>();
    closeIfOpen<::customWinBubbleMarginColor>();
}

} // namespace BubbleWindows
