#include "proofing/AlbumNameRule.h"

std::optional<AlbumNameRule::Step> AlbumNameRule::step(const QString& text)
{
    for (const QChar reserved : {QChar(u'/'), QChar(u',')}) {
        if (text.contains(reserved))
            return Step{QStringLiteral("Sorry '") + reserved + QStringLiteral("' is a reserved character."),
                        QString(text).remove(reserved)};
    }
    return std::nullopt;
}

QString AlbumNameRule::stripped(const QString& text) { return QString(text).remove(u'/').remove(u','); }
