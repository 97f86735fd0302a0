#pragma once
// The five bubble pop-up windows: the editor's spread strip, background
// colour and margin colour, and the Output settings' background and margin
// colour. The editor and the Output pane close them when they close; each
// accessor returns the open window or makes a new one, hidden.
#include "editor/colours/BubbleWindow.h"

class CCBGColor;
class CCMarginColor;
class CCSpreadSelector;
struct Color;

class CustomWinBubbleSpreads : public BubbleWindow {
public:
    CustomWinBubbleSpreads();
    CCSpreadSelector* CCSpreadSelector1() const { return m_strip; }
    void CCSpreadSelector1_hideParent() { hide(); }
    void Event_Open() {}

protected:
    // The outline could not be made (a size out of range): logged, not raised.
    void outlineFailed() override;

private:
    CCSpreadSelector* m_strip = nullptr;
};

class customWinBubbleMarginColor : public BubbleWindow {
public:
    customWinBubbleMarginColor();
    CCMarginColor* CCMarginColor1() const { return m_chooser; }

private:
    CCMarginColor* m_chooser = nullptr;
};

class customWinBubbleBGcolor : public BubbleWindow {
public:
    customWinBubbleBGcolor();
    CCBGColor* CCBGColor1() const { return m_chooser; }
    void CCBGColor1_hideParent() { hide(); }

protected:
    bool outlineSizeAccepted(const BubbleOutlineSizes& sizes) const override;
    // The chooser remembers the colour of its editor's current spread.
    void afterShown() override;

private:
    CCBGColor* m_chooser = nullptr;
};

class customWinBubbleBGcolorPrefs : public BubbleWindow {
public:
    customWinBubbleBGcolorPrefs();
    CCBGColor* CCBGColor1() const { return m_chooser; }
    void CCBGColor1_hideParent() { hide(); }
    // Turns the pressed button into the pane's default background colour.
    void CCBGColor1_ButtonClicked(CCBGColor* chooser, const QString& name);

protected:
    // Black, white and other only: the image button goes.
    void beforeSetup() override;

private:
    CCBGColor* m_chooser = nullptr;
};

class customWinBubbleMarginColorPrefs : public BubbleWindow {
public:
    customWinBubbleMarginColorPrefs();
    CCMarginColor* CCMarginColor1() const { return m_chooser; }
    void CCMarginColor1_hideParent() { hide(); }
    // Turns the pressed button into the pane's default margin colour.
    void CCMarginColor1_buttonClicked(CCMarginColor* chooser, const QString& name);

private:
    CCMarginColor* m_chooser = nullptr;
};

// The implicit instances.
namespace BubbleWindows {
::CustomWinBubbleSpreads* CustomWinBubbleSpreads();
::customWinBubbleMarginColor* customWinBubbleMarginColor();
::customWinBubbleBGcolor* customWinBubbleBGcolor();
::customWinBubbleBGcolorPrefs* customWinBubbleBGcolorPrefs();
::customWinBubbleMarginColorPrefs* customWinBubbleMarginColorPrefs();
// What the Output settings pane's close does: its margin-colour window,
// then its background-colour window, each made (hidden) when none is open.
void closeOutputPaneWindows();
// What the editor's close does: its spread-strip, background-colour and
// margin-colour windows, in that order, each only when it is open. Closing
// never makes a window.
void closeEditorWindows();
} // namespace BubbleWindows
