#pragma once
// The template wizard's rules, free of widgets: the counts it offers for a
// group, the running total of typed counts, turning counts into a layout
// string and back, and fitting a group to a new layout around its centre.
#include <QString>

class ZeelGroup;

namespace TemplateWizardRules {

// 1, 2, 3 … while the sum stays within n, then the remainder (a final 0
// when the sum meets n exactly): "1,2,3,0" for 6, "1,2,1" for 4.
QString prefilledCounts(qint64 n);

// The sum of the comma-separated counts; an empty count adds 0.
qint64 total(const QString& counts);

// The counts as a layout string: joined by "|" (columns) or "/" (rows),
// "n|0" / "n/0" when every count is "1", a lone count as it is. Zero
// counts after a comma and runs of commas are cleaned away first.
QString convertToLayoutString(const QString& counts, bool columns, qint64 imageCount);

// True when the cleaned counts hold an empty count or a count of 0: such a
// code would give the collage an empty column or row.
bool hasEmptyCount(const QString& counts);

// The counts field's text for a code ("4|0" gives "4,0").
QString countsOfCode(const QString& code, bool columns);

// Gives the group the code and resizes it to the code's proportions around
// its old centre, within a spread of spreadWidth x spreadHeight pixels
// (marking it to stay centred when it was), as a design chosen in the
// designs grid is. False when the layout gives no size (no images or no
// template); the group keeps its new code then.
bool applyToGroup(ZeelGroup& group, const QString& code, double spreadWidth, double spreadHeight);

} // namespace TemplateWizardRules
