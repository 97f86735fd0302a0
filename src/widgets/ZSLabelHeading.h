#pragma once
#include "widgets/ThemedLabel.h"

// The title line of a dialog or panel: the theme's large size, bold, in the text colour, transparent.
class ZSLabelHeading : public ThemedLabel {
    Q_OBJECT
public:
    explicit ZSLabelHeading(QWidget* parent = nullptr)
        : ThemedLabel(parent)
    {
    }

protected:
    void applyStyle() override;
};
