#pragma once
// The Output pane's choices between what its controls show and what the
// preference store holds: one place for each mapping, used by the pane's
// load, its save and the handlers that push a choice into the open album.
// Free of widgets.
#include <QString>

namespace OutputChoices {

// A stored flag: true only for "true" (any letter case).
bool isTrue(const QString& stored);
// A stored flag that only "false" (any letter case) turns off.
bool isNotFalse(const QString& stored);
// The stored flag text of a state: "true" or "false".
QString flagText(bool on);

// "colorProfile": "Adobe RGB (1998)" shows itself, everything else "sRGB".
QString colorProfileShown(const QString& stored);
// "mixitup": the "Original" mode shows itself, everything else the "New" one.
QString mixItUpShown(const QString& stored);
// "safeGuidesUnits", "gutterTrimUnits": "mm" shows "mm", everything else "inches".
QString unitsShown(const QString& stored);

// "zeelas": "pages" shows "Zeel as pages", everything else ("mixed" too)
// "Zeel as spreads"; and back.
QString zeelAsShown(const QString& stored);
QString zeelAsStored(const QString& shown);
// "zeelasFormat": "pdf" shows "Zeel as PDFs", everything else "Zeel as JPGs";
// and back.
QString zeelFormatShown(const QString& stored);
QString zeelFormatStored(const QString& shown);

// A slider's value as its field shows it: a decimal whole number.
QString wholeNumberText(double value);

} // namespace OutputChoices
