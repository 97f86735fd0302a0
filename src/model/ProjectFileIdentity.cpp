#include "model/ProjectFileIdentity.h"

#include "model/LeadingNumber.h"

#include <QFile>
#include <QXmlStreamReader>

namespace ProjectFileIdentity {

QString checked(const QString& text)
{
    if (text.isEmpty() || text.size() > 64)
        return QString();
    for (const QChar c : text)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-'))
            return QString();
    return text;
}

Held of(const QString& path)
{
    Held held;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return held;
    QXmlStreamReader xml(&file);
    // The album element is the first inside the document element; nothing
    // past it is read.
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && --depth < 1)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++depth == 2) {
            if (xml.name() == QLatin1String("album")) {
                const QXmlStreamAttributes attributes = xml.attributes();
                held.read = true;
                held.identity = checked(attributes.value(QLatin1String("albumIdentity")).toString());
                const QStringView id = attributes.value(QLatin1String("kestrixId"));
                held.galvoAlbumId = id.isEmpty() ? -1 : leadingInteger(id);
            }
            break;
        }
    }
    return held;
}

} // namespace ProjectFileIdentity
