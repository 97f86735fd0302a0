#pragma once
// The application's two text backgrounds that the text field containers
// take when they open: white (TextBackgrndColor) and grey
// (TextBackgrndColorGrey, black until the application's open handler sets
// it to 0xF2F2F2). The application sets them at start; tests set them too.
#include <QColor>

struct TextBackgrounds {
    QColor TextBackgrndColor = QColor(0xFF, 0xFF, 0xFF);
    QColor TextBackgrndColorGrey = QColor(0x00, 0x00, 0x00);
};

// The process-wide values. Never null.
TextBackgrounds& textBackgrounds();
