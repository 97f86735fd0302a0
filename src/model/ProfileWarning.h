#pragma once
// The print's advice on a photo without an embedded colour profile (it is
// taken as sRGB). Every such photo of a run has the same cause, so a run's
// list says it once for all of them.
#include <QString>
#include <QStringList>

namespace ProfileWarning {

// "Color Profile warning : <name> on Spread <n> is missing a color profile.
// We will assume it is sRGB."
QString line(const QString& photoName, const QString& spreadNumber);

// The photo's name a line() names; empty for any other text.
QString photoOf(const QString& text);

// One line for the photos named (each once, in order): line() itself for
// one photo on one spread; for more, how many and the first three names.
// `lines` are the line()s the run collected.
QString summary(const QStringList& lines);

} // namespace ProfileWarning
