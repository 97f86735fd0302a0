// Frame styles in the store: one key per field, the style's name followed
// directly by the field's key word (the style Wedding keeps its border width
// under "WeddingborderWidth").
#include "prefs/Preferences.h"

namespace {
// The stored fields, in the order they are written.
const QStringList& keyWords()
{
    static const QStringList words = {
        QStringLiteral("name"), QStringLiteral("borderColor"), QStringLiteral("maxWidth"),
        QStringLiteral("tabHeight"), QStringLiteral("borderWidth"), QStringLiteral("marginWidth"),
        QStringLiteral("marginAsBordersize"), QStringLiteral("maxSizeEnabled"), QStringLiteral("watermark"),
        QStringLiteral("watermarkSize"), QStringLiteral("watermarkPosition"), QStringLiteral("lockLeft"),
        QStringLiteral("lockRight"), QStringLiteral("lockTop"), QStringLiteral("lockBottom"),
        QStringLiteral("strokeWidth"), QStringLiteral("insideStrokeWidth"), QStringLiteral("strokeColor"),
        QStringLiteral("imageEdgePicturePath"), QStringLiteral("patternPicturePath"),
        QStringLiteral("roundedCorner"),
    };
    return words;
}

// The built-in styles of earlier versions, removed at every start.
const QStringList& retiredStyleNames()
{
    static const QStringList names = {QStringLiteral("White Border"), QStringLiteral("Black Border"),
                                      QStringLiteral("White Tab"), QStringLiteral("Black Tab")};
    return names;
}
} // namespace

void Preferences::DeleteOldTemplates()
{
    QMutexLocker lock(&m_mutex);
    for (const QString& name : retiredStyleNames()) {
        for (const QString& word : keyWords())
            DeleteValue(name + word);
        DeleteValue(name);
    }
}
