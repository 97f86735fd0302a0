#pragma once
#include "widgets/ThemedLabel.h"

// Small ordinary text: the theme's small size and text colour, transparent.
class ZSLabelStandardSmall : public ThemedLabel {
    Q_OBJECT
public:
    explicit ZSLabelStandardSmall(QWidget* parent = nullptr)
        : ThemedLabel(parent)
    {
    }

protected:
    void applyStyle() override;
};
