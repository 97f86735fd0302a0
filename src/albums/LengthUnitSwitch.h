#pragma once
// A length typed into an album form, carried over when the form's unit
// changes between millimetres and inches: a 0.25-inch trim becomes 6.35 mm
// instead of silently meaning 0.25 mm. Switching back without touching the
// field gives back the text exactly as it was typed, so a round trip never
// drifts by a rounding.
#include <QString>

class LengthUnitSwitch {
public:
    // The text the field shows once the unit goes from `from` to `to`
    // ("inches"; any other unit text is millimetres). A text that is not a
    // number as a whole (empty, "10x") stays as it is, for the preview to
    // report; so does every text when the unit does not change.
    QString switched(const QString& shown, const QString& from, const QString& to);

    // The typed length converted and written as a field holds it: at most
    // four decimals in inches, three in millimetres, no trailing zeros.
    static QString convert(const QString& typed, const QString& from, const QString& to);

private:
    QString m_typed;      // the text before the last switch
    QString m_typedUnits; // its unit
    QString m_shown;      // what the last switch put in the field
};
