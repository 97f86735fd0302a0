#pragma once
// The Mac OS Roman character set, both ways (JPEG comments are read and
// written in it).
#include <QByteArray>
#include <QString>

namespace MacRoman {
QString decode(const QByteArray& bytes);
// Characters outside the set become "?".
QByteArray encode(const QString& text);
} // namespace MacRoman
