#include "model/ProjectLimits.h"

#include "model/XmlBounds.h"

#include <QLocale>

namespace ProjectLimits {

Limits& current()
{
    static Limits limits;
    return limits;
}

Excess ofSize(qint64 bytes)
{
    if (bytes <= current().largestFile)
        return {};
    return {Excess::Kind::FileSize, bytes, 0};
}

Excess of(QByteArrayView xml)
{
    if (Excess size = ofSize(xml.size()))
        return size;
    const XmlBounds::Excess deep = XmlBounds::beyond(xml, current().deepestNesting);
    if (deep.found)
        return {Excess::Kind::Nesting, deep.line, deep.column};
    if (XmlBounds::declaresEntities(xml))
        return {Excess::Kind::Entities, 0, 0};
    if (const qsizetype nodes = XmlBounds::countNodes(xml); nodes > current().mostNodes)
        return {Excess::Kind::Nodes, nodes, 0};
    return {};
}

QString beyondText(const Excess& excess, bool wouldHave)
{
    const QLocale english(QLocale::English);
    const QString has = wouldHave ? QStringLiteral("would have") : QStringLiteral("has");
    switch (excess.kind) {
    case Excess::Kind::None:
        return QString();
    case Excess::Kind::FileSize:
        return QStringLiteral("%1 %2 MB, more than the %3 MB a project file can have")
            .arg(has, english.toString(double(excess.found) / (1 << 20), 'f', 1))
            .arg(current().largestFile >> 20);
    case Excess::Kind::Nodes:
        return QStringLiteral("%1 %2 parts (elements, attributes and texts), more than the %3 a project file can have")
            .arg(has, english.toString(excess.found), english.toString(qint64(current().mostNodes)));
    case Excess::Kind::Entities:
        return QStringLiteral("%1 entity declarations, which a project file cannot have").arg(has);
    case Excess::Kind::Nesting:
        return QStringLiteral("%1 elements nested more than %2 deep (line %3, column %4)")
            .arg(has)
            .arg(current().deepestNesting)
            .arg(excess.found)
            .arg(excess.column);
    }
    return QString();
}

} // namespace ProjectLimits
