#include "prefs/PreferenceFileFormat.h"

#include <QRegularExpression>

namespace PreferenceFileFormat {

namespace {
// "<", any run of '&', then one of the markers without its '<'.
const QRegularExpression& markerPattern()
{
    static const QRegularExpression pattern(QStringLiteral("<(&*)(Preference(?:Item|Value)>)"));
    return pattern;
}
const QRegularExpression& escapedMarkerPattern()
{
    static const QRegularExpression pattern(QStringLiteral("<&(&*)(Preference(?:Item|Value)>)"));
    return pattern;
}
} // namespace

QString escapeMarkers(const QString& text)
{
    if (!text.contains(QLatin1String("Preference")))
        return text;
    QString result = text;
    return result.replace(markerPattern(), QStringLiteral("<&\\1\\2"));
}

QString unescapeMarkers(const QString& text)
{
    if (!text.contains(QLatin1String("<&")))
        return text;
    QString result = text;
    return result.replace(escapedMarkerPattern(), QStringLiteral("<\\1\\2"));
}

QList<Record> parse(const QString& text)
{
    QList<Record> records;
    const QStringList pieces = text.split(itemMarker);
    for (const QString& piece : pieces) {
        const QStringList parts = piece.split(valueMarker);
        if (parts.size() < 2)
            continue;
        records.append({unescapeMarkers(parts.at(0)), unescapeMarkers(parts.at(1)).trimmed()});
    }
    return records;
}

QByteArray serialize(const QList<Record>& records)
{
    QString text;
    for (const Record& record : records) {
        text += itemMarker;
        text += escapeMarkers(record.key);
        text += valueMarker;
        text += escapeMarkers(record.value.trimmed());
        text += QLatin1Char('\r');
    }
    return text.toUtf8();
}

} // namespace PreferenceFileFormat
