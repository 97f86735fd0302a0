#pragma once
// What the settings bubble windows need of the Output settings pane, which
// sits above the editor: its two default colours, their swatches and its
// questions whether a new default applies to the whole open album. The
// pane implements it; the choosers only carry the link (`ccpo`).
#include "model/Color.h"

class OutputColourDefaults {
public:
    virtual ~OutputColourDefaults() = default;
    // The default background of new spreads ("backgroundColorDefault").
    virtual Color backgroundColorDefault() const = 0;
    virtual void setBackgroundColorDefault(const Color& colour) = 0;
    // The default margin colour of new groups ("marginColorDefault").
    virtual Color marginColorDEfault() const = 0;
    virtual void setMarginColorDEfault(const Color& colour) = 0;
    // Redraws the background swatch at once.
    virtual void refreshBackgroundSwatch() = 0;
    // Asks whether the changed default applies to the open album, given the
    // default from before; redraws the swatch in every case.
    virtual void promptBGChange(const Color& previous) = 0;
    virtual void promptMarginColorChange(const Color& previous) = 0;
};
