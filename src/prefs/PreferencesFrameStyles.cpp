// Frame styles in the store: one key per field, the style's name followed
// directly by the field's key word (the style Wedding keeps its border width
// under "WeddingborderWidth").
#include "prefs/Preferences.h"

#include "app/Exceptions.h"
#include "app/StoreFileRead.h"
#include "app/WholeNumbers.h"
#include "prefs/PreferenceFileFormat.h"

#include <cmath>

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

namespace {
QString colourText(const QColor& colour)
{
    return QVariant(colour).toString();
}

// Empty text reads as black.
QColor colourFrom(const QString& text)
{
    const QColor colour = QVariant(text).value<QColor>();
    return colour.isValid() ? colour : QColor(Qt::black);
}

bool booleanFrom(const QString& text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString numberText(double value)
{
    return QVariant(value).toString();
}
} // namespace

FrameStyleRecord FrameStyleRecord::defaultStyle()
{
    FrameStyleRecord style;
    style.name = QStringLiteral("Unititled");
    style.borderColor = Qt::white;
    style.borderWidth = 10;
    style.marginWidth = 10;
    style.marginAsBordersize = true;
    style.maxWidth = 800;
    style.maxSizeEnabled = false;
    style.tabHeight = 80;
    style.strokeColor = Qt::black;
    return style;
}

FrameStyleRecord Preferences::getTemplate(const QString& name) const
{
    return values().frameStyle(name);
}

FrameStyleRecord PreferenceValues::frameStyle(const QString& name) const
{
    const auto text = [&](const char* word) { return this->text(name + QLatin1String(word)); };
    const auto number = [&](const char* word) { return text(word).toDouble(); };

    const QString storedName = text("name");
    if (storedName.isEmpty())
        return FrameStyleRecord::defaultStyle();

    FrameStyleRecord style;
    style.name = storedName;
    style.borderColor = colourFrom(text("borderColor"));
    style.maxWidth = number("maxWidth");
    style.tabHeight = number("tabHeight");
    style.borderWidth = number("borderWidth");
    if (!text("marginWidth").isEmpty()) {
        style.marginWidth = number("marginWidth");
        style.marginAsBordersize = booleanFrom(text("marginAsBordersize"));
    } else {
        style.marginWidth = style.borderWidth;
        style.marginAsBordersize = true;
    }
    style.maxSizeEnabled = booleanFrom(text("maxSizeEnabled"));
    style.watermarkFile = text("watermark");
    if (!style.watermarkFile.isEmpty())
        style.watermark = QImage(style.watermarkFile); // unreadable: stays empty, the path is kept
    style.watermarkSize = text("watermarkSize").toLongLong();
    if (style.watermarkSize < 10 && !style.watermark.isNull())
        style.watermarkSize = style.watermark.width();
    const QStringList position = text("watermarkPosition").split(QLatin1Char(','));
    style.watermarkX = position.value(0).toDouble();
    style.watermarkY = position.value(1).toDouble();
    style.strokeColor = colourFrom(text("strokeColor"));
    style.strokeWidth = number("strokeWidth");
    style.insideStrokeWidth = number("insideStrokeWidth");
    style.imageEdgePicturePath = text("imageEdgePicturePath");
    style.patternPicturePath = text("patternPicturePath");
    style.roundedCorner = number("roundedCorner");

    // At most one lock of each pair is set: a later lock unsets its opposite.
    const auto lockFrom = [&](const char* word) {
        const QString value = text(word);
        return value.isEmpty() ? FrameStyleRecord::kUnsetLock : value.toDouble();
    };
    style.lockLeft = lockFrom("lockLeft");
    style.lockRight = lockFrom("lockRight");
    if (style.lockRight != FrameStyleRecord::kUnsetLock)
        style.lockLeft = FrameStyleRecord::kUnsetLock;
    style.lockTop = lockFrom("lockTop");
    style.lockBottom = lockFrom("lockBottom");
    if (style.lockBottom != FrameStyleRecord::kUnsetLock)
        style.lockTop = FrameStyleRecord::kUnsetLock;
    return style;
}

void Preferences::setValueTemplate(const FrameStyleRecord& style)
{
    QMutexLocker lock(&m_mutex);
    const QString name = style.name.trimmed();
    const QStringList values = {
        name,
        colourText(style.borderColor),
        numberText(style.maxWidth),
        numberText(style.tabHeight),
        numberText(style.borderWidth),
        QString::number(std::lround(style.marginWidth)),
        style.marginAsBordersize ? QStringLiteral("true") : QStringLiteral("false"),
        style.maxSizeEnabled ? QStringLiteral("true") : QStringLiteral("false"),
        style.watermarkFile,
        QString::number(style.watermarkSize),
        numberText(style.watermarkX) + QLatin1Char(',') + numberText(style.watermarkY),
        numberText(style.lockLeft),
        numberText(style.lockRight),
        numberText(style.lockTop),
        numberText(style.lockBottom),
        numberText(style.strokeWidth),
        numberText(style.insideStrokeWidth),
        colourText(style.strokeColor),
        style.imageEdgePicturePath,
        style.patternPicturePath,
        numberText(style.roundedCorner),
    };
    const QStringList& words = keyWords();
    for (qsizetype i = 0; i < words.size(); ++i)
        setValue(name + words.at(i), values.at(i));
}

void Preferences::DeleteTemplate(const FrameStyleRecord& style)
{
    QMutexLocker lock(&m_mutex);
    const QString name = style.name.trimmed();
    for (const QString& word : keyWords())
        DeleteValue(name + word);
}

QStringList Preferences::OLDgetSavedTemplateNames() const
{
    // Read as the store reads it: a regular file of a settings file's size.
    const StoreFileRead::Contents contents = StoreFileRead::read(preferencesFile());
    if (!contents.text)
        throw IOException(QStringLiteral("The preferences file cannot be read: ") + preferencesFile()
                          + QStringLiteral(" (") + contents.problem + QLatin1Char(')'));
    const QString& text = *contents.text;
    const QString marker = QStringLiteral("name") + PreferenceFileFormat::valueMarker;
    QStringList names;
    for (const QString& piece : text.split(PreferenceFileFormat::itemMarker)) {
        const qsizetype at = piece.indexOf(marker);
        if (at < 0)
            continue;
        const QString value = piece.mid(at + marker.size()).section(marker, 0, 0);
        const qsizetype cr = value.indexOf(QLatin1Char('\r'));
        if (cr >= 1)
            names.append(PreferenceFileFormat::unescapeMarkers(value.left(cr)));
    }
    return names;
}

qint64 Preferences::getMaxTemplateSize() const
{
    QMutexLocker lock(&m_mutex);
    qint64 largest = 0;
    for (const QString& key : std::as_const(m_keys)) {
        if (!key.endsWith(QLatin1String("name"), Qt::CaseInsensitive))
            continue;
        const QString name = key.left(key.size() - 4);
        largest = std::max(largest, truncatedInteger(valueText(name + QStringLiteral("maxWidth")).toDouble()));
    }
    return largest;
}
