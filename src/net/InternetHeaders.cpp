#include "net/InternetHeaders.h"

QString InternetHeaders::value(const QString& name) const
{
    for (const auto& [n, v] : m_lines) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return QString();
}

InternetHeaders InternetHeaders::fromHeaderData(const QByteArray& raw)
{
    const qsizetype lastStatus = raw.lastIndexOf("HTTP/");
    InternetHeaders headers;
    if (lastStatus < 0)
        return headers;
    const QList<QByteArray> lines = raw.mid(lastStatus).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0)
            headers.append(QString::fromLatin1(line.left(colon).trimmed()), QString::fromLatin1(line.mid(colon + 1).trimmed()));
    }
    return headers;
}
