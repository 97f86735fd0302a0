#include "output/ZeelWarningList.h"

#include "app/MissingFileText.h"
#include "model/ProfileWarning.h"

namespace ZeelWarningList {

QStringList ending(const QStringList& runLines, const QStringList& loaderLines)
{
    QStringList missing;
    QStringList noProfile;
    QStringList others;
    qsizetype profileAt = -1;
    for (const QString& line : loaderLines) {
        if (!MissingFileText::pathOf(line).isEmpty()) {
            if (!missing.contains(line))
                missing << line;
        } else if (!ProfileWarning::photoOf(line).isEmpty()) {
            if (profileAt < 0)
                profileAt = others.size();
            noProfile << line;
        } else {
            others << line;
        }
    }
    if (profileAt >= 0)
        others.insert(profileAt, ProfileWarning::summary(noProfile));
    return missing + runLines + others;
}

} // namespace ZeelWarningList
