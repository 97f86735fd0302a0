#pragma once
// One complete set of output-sharpening settings, in the units of the
// preference store: the Basic strength, and for each Expert pass its sigma
// ("radius"), amount and threshold in ten-thousandths.
#include <QString>

class Sharpening {
public:
    qint64 amountBasic = 0; // "sharpenAmountv2"
    double amt1 = 0;        // "sharpenExpertAmount1"
    double amt2 = 0;        // "sharpenExpertAmount2"
    double rad1 = 0;        // "sharpenExpertRadius1"
    double rad2 = 0;        // "sharpenExpertRadius2"
    double thr1 = 0;        // "sharpenExpertThreshold1"
    double thr2 = 0;        // "sharpenExpertThreshold2"
    QString Type;           // "Basic" or "Expert" (any case); anything else sharpens nothing

    bool isBasic() const { return Type.compare(QLatin1String("Basic"), Qt::CaseInsensitive) == 0; }
    bool isExpert() const { return Type.compare(QLatin1String("Expert"), Qt::CaseInsensitive) == 0; }

    // "sharpenType:sepa:<Type>:endlin3:..." — seven entries for Expert, two
    // for anything else. Nothing reads it back.
    QString getSharpeningAsLongString() const;
};
