#pragma once
#include "widgets/ThemedLabel.h"

// Small notes: the theme's small size in the light text colour, transparent.
class ZSLabelLightSmall : public ThemedLabel {
    Q_OBJECT
public:
    explicit ZSLabelLightSmall(QWidget* parent = nullptr)
        : ThemedLabel(parent)
    {
    }

protected:
    void applyStyle() override;
};
