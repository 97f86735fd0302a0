#include "model/ProfileWarning.h"

#include "app/ShownLines.h"

namespace ProfileWarning {

namespace {
const QString kPrefix = QStringLiteral("Color Profile warning : ");
const QString kOnSpread = QStringLiteral(" on Spread ");
const QString kSuffix = QStringLiteral(" is missing a color profile.  We will assume it is sRGB.");
} // namespace

QString line(const QString& photoName, const QString& spreadNumber)
{
    return kPrefix + photoName + kOnSpread + spreadNumber + kSuffix;
}

QString photoOf(const QString& text)
{
    if (!text.startsWith(kPrefix) || !text.endsWith(kSuffix))
        return {};
    // The spread number never holds the words, a file name may: the last
    // " on Spread " is the line's own.
    const QString middle = text.mid(kPrefix.size(), text.size() - kPrefix.size() - kSuffix.size());
    const qsizetype at = middle.lastIndexOf(kOnSpread);
    return at <= 0 ? QString() : middle.left(at);
}

QString summary(const QStringList& lines)
{
    QStringList names;
    for (const QString& text : lines) {
        const QString name = photoOf(text);
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    if (names.isEmpty())
        return {};
    if (lines.size() == 1)
        return lines.first();
    constexpr qsizetype kNamed = 3;
    const QString named = ShownLines::inSentence(names, kNamed);
    const QString count = names.size() == 1 ? QStringLiteral("1 photo is") : QStringLiteral("%1 photos are").arg(names.size());
    return kPrefix + count + QStringLiteral(" missing a color profile (") + named
           + (names.size() == 1 ? QStringLiteral(").  We will assume it is sRGB.")
                                : QStringLiteral(").  We will assume they are sRGB."));
}

} // namespace ProfileWarning
