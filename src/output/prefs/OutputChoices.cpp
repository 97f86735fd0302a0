#include "output/prefs/OutputChoices.h"

#include <cmath>

namespace OutputChoices {

namespace {
bool same(const QString& a, const char* b)
{
    return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
} // namespace

bool isTrue(const QString& stored)
{
    return same(stored, "true");
}

bool isNotFalse(const QString& stored)
{
    return !same(stored, "false");
}

QString flagText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

QString colorProfileShown(const QString& stored)
{
    return same(stored, "Adobe RGB (1998)") ? QStringLiteral("Adobe RGB (1998)") : QStringLiteral("sRGB");
}

QString mixItUpShown(const QString& stored)
{
    return same(stored, "Original ( cycle image placement )") ? QStringLiteral("Original ( cycle image placement )")
                                                                : QStringLiteral("New ( cycle possible designs )");
}

QString unitsShown(const QString& stored)
{
    return same(stored, "mm") ? QStringLiteral("mm") : QStringLiteral("inches");
}

QString zeelAsShown(const QString& stored)
{
    return same(stored, "pages") ? QStringLiteral("Zeel as pages") : QStringLiteral("Zeel as spreads");
}

QString zeelAsStored(const QString& shown)
{
    return same(shown, "Zeel as pages") ? QStringLiteral("pages") : QStringLiteral("spreads");
}

QString zeelFormatShown(const QString& stored)
{
    return same(stored, "pdf") ? QStringLiteral("Zeel as PDFs") : QStringLiteral("Zeel as JPGs");
}

QString zeelFormatStored(const QString& shown)
{
    return same(shown, "Zeel as PDFs") ? QStringLiteral("pdf") : QStringLiteral("jpg");
}

QString wholeNumberText(double value)
{
    // The sliders hold whole numbers already; the cut only drops a ".0".
    return QString::number(static_cast<qint64>(std::trunc(value)));
}

} // namespace OutputChoices
