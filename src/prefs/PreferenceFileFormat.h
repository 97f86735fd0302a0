#pragma once
// The record format of "preferences.txt": each record is
//   "<PreferenceItem>" key "<PreferenceValue>" value CR
// in UTF-8, with no header and nothing after the last record. Records are
// delimited by the item marker, not by lines, so a value may span lines.
//
// A key or value that itself contains one of the two markers is written with
// the marker escaped ("<PreferenceItem>" becomes "<&PreferenceItem>", and
// every '&' already standing between '<' and a marker gains one more), so it
// can never start a record of its own. A file without escapes reads exactly
// as before.
#include <QByteArray>
#include <QList>
#include <QString>

namespace PreferenceFileFormat {

inline const QString itemMarker = QStringLiteral("<PreferenceItem>");
inline const QString valueMarker = QStringLiteral("<PreferenceValue>");

struct Record {
    QString key;
    QString value;
};

// Splits a whole file's text into records, in file order. Every piece between
// item markers (the text before the first one included) that holds a value
// marker is a record; pieces without a value marker are skipped; text
// after a second value marker in one piece is dropped. Values are trimmed.
QList<Record> parse(const QString& text);

// The bytes of the given records; values are trimmed on the way out.
QByteArray serialize(const QList<Record>& records);

QString escapeMarkers(const QString& text);
QString unescapeMarkers(const QString& text);

} // namespace PreferenceFileFormat
