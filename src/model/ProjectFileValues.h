#pragma once
// The value forms of the project file. Every value is an attribute; numbers
// are written in the C locale in their shortest form that reads back to the
// same double, and read leniently: a value's leading number counts ("12px"
// gives 12), a value without one gives 0. A flag is set only by "true" (any
// case); a colour is "r,g,b" and anything else reads as black.
#include "model/Color.h"

#include <QDomElement>
#include <QString>

namespace ProjectFile {

QString doubleText(double value);
QString integerText(qint64 value);
QString colorText(const Color& colour);
// A text as written: the characters XML cannot hold are left out
// (XmlText), so every file written reads back.
QString textValue(const QString& text);
inline QString flagText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Element names compare ignoring case.
bool isNamed(const QDomNode& node, QLatin1String name);

// Attribute readers (an absent attribute reads as the empty text).
double number(const QDomElement& e, const QString& name);
qint64 integer(const QDomElement& e, const QString& name);
Color colour(const QDomElement& e, const QString& name);
// Sets target only when the value is "true"; other values leave it as is.
void readFlag(const QDomElement& e, const QString& name, bool& target);

} // namespace ProjectFile
