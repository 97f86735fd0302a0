#include "proofing/MergeTagSelection.h"


const QStringList& MergeTagSelection::mergeTags()
{
    static const QStringList tags = {QStringLiteral("<<CLIENT_NAME>>"), QStringLiteral("<<CLIENT_EMAIL>>"),
                                     QStringLiteral("<<CLIENT_PASSWORD>>"), QStringLiteral("<<LOGIN_LINK>>"),
                                     QStringLiteral("<<PHOTOGRAPHER_NAME>>")};
    return tags;
}

std::optional<std::pair<int, int>> MergeTagSelection::wholeTag(const QString& body, int start, const QString& selected)
{
    if (start <= 1 || start > body.size())
        return std::nullopt;
    // The last "<<" in front of the selection less its last character, the
    // occurrences taken from the left without overlap.
    const QString before = body.left(start - 1);
    qsizetype open = -1;
    for (qsizetype at = before.indexOf(QLatin1String("<<")); at >= 0; at = before.indexOf(QLatin1String("<<"), at + 2))
        open = at;
    if (open < 0)
        return std::nullopt;
    const qsizetype close = body.indexOf(QLatin1String(">>"), start - 1);
    if (close < 0)
        return std::nullopt;
    const QString candidate = body.mid(open, close + 2 - open);
    for (const QString& tag : mergeTags()) {
        if (selected.compare(tag, Qt::CaseInsensitive) == 0)
            return std::nullopt;
        if (candidate.compare(tag, Qt::CaseInsensitive) == 0)
            return std::make_pair(int(open), int(close + 2 - open));
    }
    return std::nullopt;
}
