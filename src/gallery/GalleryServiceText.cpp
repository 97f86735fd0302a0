#include "gallery/GalleryServiceText.h"

#include "app/TextHelpers.h"
#include "app/WholeNumbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>


namespace GalleryServiceText {

QString shown(const QString& text)
{
    return Globals::serverTextShown(text);
}

QString jsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString jsonText(const QJsonValue& value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isDouble()) {
        if (const std::optional<qint64> whole = exactInteger(value.toDouble()))
            return QString::number(*whole);
    }
    return value.toVariant().toString();
}

QString idText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (!value.isDouble())
        return QString();
    // Whole numbers only, and only where a 64-bit integer holds them.
    const std::optional<qint64> whole = exactInteger(value.toDouble());
    return whole ? QString::number(*whole) : QString();
}

bool parseObject(const QString& reply, QJsonObject& into)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    into = document.object();
    return true;
}

bool isSevenBit(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 128)
            return false;
    return true;
}

QString withoutTags(const QString& text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString plain = text;
    return plain.remove(tag);
}

} // namespace GalleryServiceText
