// The sibling store's templates, delivered defaults and output image type.
#include "bridge/PindralPreferences.h"

#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "model/LeadingNumber.h"
#include "model/TemplateStyle.h"
#include "prefs/Preferences.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The one text form of each kind of value, as the application's own store
// writes them, so a template reads back the same from either store.
QString colourText(const Color& colour)
{
    return QVariant(colour.toQColor()).toString();
}

QString numberText(double value)
{
    return QVariant(value).toString();
}

QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The fields whose keys DeleteTemplate removes, in its order; the template's
// "watermarkSize" key is not among them.
const QStringList& deletedFields()
{
    static const QStringList fields = {
        QStringLiteral("name"), QStringLiteral("borderColor"), QStringLiteral("maxWidth"),
        QStringLiteral("tabHeight"), QStringLiteral("borderWidth"), QStringLiteral("watermark"),
        QStringLiteral("watermarkPosition"), QStringLiteral("lockLeft"), QStringLiteral("lockRight"),
        QStringLiteral("lockTop"), QStringLiteral("lockBottom"), QStringLiteral("strokeWidth"),
        QStringLiteral("strokeColor"), QStringLiteral("marginWidth"), QStringLiteral("marginAsBordersize"),
        QStringLiteral("maxSizeEnabled"), QStringLiteral("imageEdgePicturePath"),
        QStringLiteral("patternPicturePath"), QStringLiteral("roundedCorner"),
    };
    return fields;
}

struct DeliveredTemplate {
    const char* name;
    Color borderColor;
    double tabHeight;
};

const DeliveredTemplate kDeliveredTemplates[] = {
    {"White Border", Color::rgb(255, 255, 255), 0},
    {"Black Border", Color::rgb(0, 0, 0), 0},
    {"White Tab", Color::rgb(255, 255, 255), 80},
    {"Black Tab", Color::rgb(0, 0, 0), 80},
};

// The sibling's default settings in the order they are set; switches go in
// as 1 or 0, "sharpen" and "sharpenBasic" as the text "true". The desktop
// folder of "defaultFolder" is looked up only when it is missing.
struct DefaultSetting {
    const char* key;
    QVariant value;
};

const QList<DefaultSetting>& defaultSettings()
{
    static const QList<DefaultSetting> settings = {
        {"NotifyZeel", qint64(1)},
        {"NotifyMultiselect", qint64(1)},
        {"NotifyRemovals", qint64(1)},
        {"NotifyTooMany", qint64(1)},
        {"NotifyPixelCrunch", qint64(1)},
        {"NotifyReorder", qint64(1)},
        {"sharpen", QStringLiteral("true")},
        {"OpenFolder", qint64(1)},
        {"sharpenAmount", qint64(6)},
        {"sharpenAmountv2", qint64(40)},
        {"sharpenRadius", qint64(1)},
        {"defaultFolder", QVariant()},
        {"CustomFilename1", QStringLiteral("Untitled")},
        {"EnableCustomFilename1", qint64(0)},
        {"PreserveFilename1", qint64(0)},
        {"OrigAndCustomFilename1", QStringLiteral("WEB")},
        {"EnableOrigAndCustomFilename1", qint64(0)},
        {"FullScreen", qint64(1)},
        {"ImageQuality", qint64(95)},
        {"sharpenBasic", QStringLiteral("true")},
        {"sharpenExpertRadius1", qint64(20000)},
        {"sharpenExpertAmount1", qint64(4000)},
        {"sharpenExpertThreshold1", qint64(156)},
        {"sharpenExpertRadius2", qint64(4000)},
        {"sharpenExpertAmount2", qint64(6500)},
        {"sharpenExpertThreshold2", qint64(156)},
    };
    return settings;
}

} // namespace

void PindralPreferences::setValueTemplate(const Template* t)
{
    if (!t)
        return;
    const QString name = t->name();
    const QString watermark = t->watermarkFile.isEmpty() ? QString() : QFileInfo(t->watermarkFile).absoluteFilePath();
    const QList<std::pair<const char*, QVariant>> fields = {
        {"name", name},
        {"borderColor", colourText(t->borderColor)},
        {"maxWidth", numberText(t->maxWidth)},
        {"tabHeight", numberText(t->tabHeight)},
        {"borderWidth", numberText(t->borderWidth)},
        {"marginWidth", numberText(t->marginWidth())},
        {"marginAsBordersize", flagText(t->marginAsBordersize)},
        {"maxSizeEnabled", flagText(t->maxSizeEnabled)},
        {"watermark", watermark},
        {"watermarkSize", QString::number(t->watermarkSize)},
        {"watermarkPosition", t->getWatermarkPositionString()},
        {"lockLeft", numberText(t->lockLeft())},
        {"lockRight", numberText(t->lockRight())},
        {"lockTop", numberText(t->lockTop())},
        {"lockBottom", numberText(t->lockBottom())},
        {"strokeWidth", numberText(t->strokeWidth)},
        {"strokeColor", colourText(t->strokeColor)},
        {"imageEdgePicturePath", t->imageEdgePicturePath},
        {"patternPicturePath", t->patternPicturePath},
        {"roundedCorner", numberText(t->roundedCorner)},
    };
    for (const auto& [field, value] : fields)
        setValue(name + QLatin1String(field), value);
}

TemplatePtr PindralPreferences::getTemplate(const QString& name) const
{
    // The sibling's templates are read from the application's own store, as
    // the sibling tool always did; a record kept only here reads as the
    // default template.
    const Preferences* prefs = appContext().prefs;
    if (!prefs)
        throw NilObjectException(QStringLiteral("The preference store is not open"));
    TemplatePtr t = templateFromStyle(prefs->getTemplate(name));
    // The sibling's record has no inner stroke: it keeps its initial value.
    t->insideStrokeWidth = 0;
    return t;
}

void PindralPreferences::DeleteTemplate(const Template* t)
{
    if (!t)
        return;
    const QString name = t->name();
    for (const QString& field : deletedFields())
        DeleteValue(name + field);
}

qint64 PindralPreferences::getMaxTemplateSize() const
{
    qint64 largest = 0;
    for (const QString& key : preferenceItemNamesList) {
        if (!key.endsWith(QLatin1String("name"), Qt::CaseInsensitive))
            continue;
        const QString name = key.chopped(4);
        largest = std::max(largest, leadingInteger(getValue(name + QStringLiteral("maxWidth"))));
    }
    return largest;
}

void PindralPreferences::populateDeliveredTemplates()
{
    for (const DeliveredTemplate& delivered : kDeliveredTemplates) {
        const QString name = QString::fromLatin1(delivered.name);
        if (!getValue(name + QStringLiteral("name")).isEmpty())
            continue;
        Template t;
        t.setName(name);
        t.borderColor = delivered.borderColor;
        t.maxWidth = 800;
        t.tabHeight = delivered.tabHeight;
        t.borderWidth = 10;
        t.setMarginWidth(10);
        t.marginAsBordersize = true;
        t.maxSizeEnabled = false;
        setValueTemplate(&t);
    }
    for (const DefaultSetting& setting : defaultSettings()) {
        const QString key = QString::fromLatin1(setting.key);
        if (!getValue(key).isEmpty())
            continue;
        if (setting.value.isValid()) {
            setValue(key, setting.value);
        } else {
            const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
            if (desktop.isEmpty())
                throw NilObjectException(QStringLiteral("No desktop folder"));
            setValue(key, QFileInfo(desktop).absoluteFilePath());
        }
    }
    prefrencesisblank = false;
    save();
}

void PindralPreferences::restoreDefaults()
{
    // Every setting goes; the file is not deleted first but replaced whole
    // by the save that follows, so the sibling's file keeps its permissions
    // and encoding, and a failed save leaves it as it was.
    if (m_dict)
        m_dict->clear();
    populateDeliveredTemplates();
}

namespace {
struct ImageType {
    const char* stored;
    const char* extension;
    qint64 code;
};
// The last row is the answer for anything else.
const ImageType kImageTypes[] = {
    {"JPEG", ".jpg", 151}, {"PNG", ".png", 150}, {"TIFF", ".tif", 403}, {"BMP", ".bmp", 350}, {"", ".jpg", 151},
};

const ImageType& imageTypeOf(const QString& stored)
{
    for (const ImageType& type : kImageTypes) {
        if (stored.compare(QLatin1String(type.stored), Qt::CaseInsensitive) == 0)
            return type;
    }
    return kImageTypes[std::size(kImageTypes) - 1];
}
} // namespace

QString PindralPreferences::getImageExt() const
{
    return QString::fromLatin1(imageTypeOf(getValue(QStringLiteral("defaultFileType"))).extension);
}

qint64 PindralPreferences::getImageType() const
{
    return imageTypeOf(getValue(QStringLiteral("defaultFileType"))).code;
}

QString PindralPreferences::getValueHyperlink(const QString& tag) const
{
    return getValue(QStringLiteral("hyperlink") + tag + QStringLiteral("tag"));
}

void PindralPreferences::setValueHyperlink(const QString& value, const QString& tag)
{
    const QString key = QStringLiteral("hyperlink") + tag + QStringLiteral("tag");
    if (getValue(key).isEmpty())
        setValue(key, value);
}
