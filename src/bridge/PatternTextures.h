#pragma once
// The 22 built-in pattern textures the sibling tool tiles behind its frames,
// in the order they are written into its "Patterns" folder. Each is drawn
// from the application's resources on first use and kept for the run.
#include <QImage>
#include <QList>
#include <QString>

namespace PatternTextures {

struct Pattern {
    QString fileName; // as written into "Patterns", e.g. "CANVAS1.jpg"
    QString texture;  // the built-in texture's name, e.g. "CANVAS"
};

// The 22 rows in the order they are written.
const QList<Pattern>& all();
// The texture's picture; null when its artwork is missing.
QImage picture(const QString& texture);

} // namespace PatternTextures
