#include "app/JsonPath.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace {
// The member named `key` of the object that `path` leads to.
std::optional<QJsonValue> memberAt(const QString& json, const QString& key, const QString& path)
{
    if (json.isEmpty() || key.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    QJsonObject current = doc.object();
    if (!path.isEmpty()) {
        for (const QString& step : path.split(QLatin1Char(','))) {
            const auto it = current.constFind(step);
            if (it == current.constEnd() || !it->isObject())
                return std::nullopt;
            current = it->toObject();
        }
    }
    const auto it = current.constFind(key);
    if (it == current.constEnd())
        return std::nullopt;
    return *it;
}

QString numberText(double value)
{
    if (std::trunc(value) == value && std::fabs(value) < 9.0e15)
        return QString::number(static_cast<qint64>(value));
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}
} // namespace

namespace Globals {

QString jsonGetValue(const QString& json, const QString& key, const QString& path)
{
    const auto member = memberAt(json, key, path);
    if (!member)
        return QString();
    switch (member->type()) {
    case QJsonValue::String: return member->toString();
    case QJsonValue::Double: return numberText(member->toDouble());
    case QJsonValue::Bool: return member->toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return QString(); // null, object, array
    }
}

std::optional<QJsonArray> jsonGetArray(const QString& json, const QString& key, const QString& path)
{
    const auto member = memberAt(json, key, path);
    if (!member || !member->isArray())
        return std::nullopt;
    return member->toArray();
}

} // namespace Globals
