#include "model/ProjectFileValues.h"

#include "app/ThemeColours.h"
#include "model/LeadingNumber.h"
#include "model/XmlText.h"

#include <QLocale>
#include <cmath>

namespace ProjectFile {

QString doubleText(double value)
{
    // A value that no number text can carry is written as 0, which is also
    // how the reader would take "nan" or "inf".
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString textValue(const QString& text) { return XmlText::carried(text); }

QString integerText(qint64 value) { return QString::number(value); }

QString colorText(const Color& colour) { return Globals::ColorToString(colour.toQColor()); }

bool isNamed(const QDomNode& node, QLatin1String name)
{
    return node.isElement() && node.nodeName().compare(name, Qt::CaseInsensitive) == 0;
}

double number(const QDomElement& e, const QString& name) { return leadingNumber(e.attribute(name)); }

qint64 integer(const QDomElement& e, const QString& name) { return leadingInteger(e.attribute(name)); }

Color colour(const QDomElement& e, const QString& name)
{
    return Color::fromQColor(Globals::StringToColor(e.attribute(name)));
}

void readFlag(const QDomElement& e, const QString& name, bool& target)
{
    if (e.attribute(name).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        target = true;
}

} // namespace ProjectFile
