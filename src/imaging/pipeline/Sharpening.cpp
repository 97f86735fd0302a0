#include "imaging/pipeline/Sharpening.h"

#include <QStringList>

namespace {
QString entry(const QString& key, const QString& value)
{
    return key + QStringLiteral(":sepa:") + value;
}

// Whole numbers without a fraction part, others in the shortest form.
QString number(double value)
{
    return QString::number(value, 'g', 15);
}
} // namespace

QString Sharpening::getSharpeningAsLongString() const
{
    QStringList entries{entry(QStringLiteral("sharpenType"), Type)};
    if (isExpert()) {
        entries << entry(QStringLiteral("sharpenAmt1"), number(amt1)) << entry(QStringLiteral("sharpenAmt2"), number(amt2))
                << entry(QStringLiteral("sharpenRad1"), number(rad1)) << entry(QStringLiteral("sharpenRad2"), number(rad2))
                << entry(QStringLiteral("sharpenThr1"), number(thr1)) << entry(QStringLiteral("sharpenThr2"), number(thr2));
    } else {
        entries << entry(QStringLiteral("sharpenAmt"), QString::number(amountBasic));
    }
    return entries.join(QStringLiteral(":endlin3:"));
}
