#pragma once
#include "widgets/ThemedLabel.h"

// Ordinary text: the theme's regular size and text colour, transparent.
class ZSLabelStandard : public ThemedLabel {
    Q_OBJECT
public:
    explicit ZSLabelStandard(QWidget* parent = nullptr)
        : ThemedLabel(parent)
    {
    }

protected:
    void applyStyle() override;
};
