#pragma once
#include "widgets/ThemedLabel.h"

// Captions and notes: the theme's regular size in the light text colour; its transparency stays as laid out.
class ZSLabelLight : public ThemedLabel {
    Q_OBJECT
public:
    explicit ZSLabelLight(QWidget* parent = nullptr)
        : ThemedLabel(parent)
    {
    }

protected:
    void applyStyle() override;
};
