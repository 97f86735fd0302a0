// Ready-to-use output folders and the output image type.
#include "prefs/Preferences.h"

#include "app/Exceptions.h"
#include "app/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(desktop);
    return desktop;
}

struct ImageType {
    const char* setting;
    const char* extension;
    int code;
};
constexpr ImageType kImageTypes[] = {
    {"JPEG", ".jpg", 151}, {"PNG", ".png", 150}, {"TIFF", ".tif", 403}, {"BMP", ".bmp", 350}};

const ImageType& outputImageType(const QString& setting)
{
    for (const ImageType& type : kImageTypes)
        if (setting.compare(QLatin1String(type.setting), Qt::CaseInsensitive) == 0)
            return type;
    return kImageTypes[0];
}
} // namespace

QString Preferences::defaultOutputFolder() const
{
    const QString stored = valueText(QStringLiteral("defaultFolder"));
    if (!stored.isEmpty() && QFileInfo(stored).isAbsolute() && QFileInfo(stored).isDir())
        return QFileInfo(stored).absoluteFilePath();
    return desktopFolder();
}

QString Preferences::childFolder(const QString& base, const QString& name, bool* made, bool privately) const
{
    // A name that would reach outside its base cannot form a child item.
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)) || name == QLatin1String(".")
        || name == QLatin1String(".."))
        throw NilObjectException(QStringLiteral("No folder can be named: ") + name);
    const QString path = QDir(base).filePath(name);
    // A folder of the program's own is private from its making; one that
    // is there already is left as it is.
    const bool makes = !QFileInfo(path).isDir()
        && (privately ? QDir(base).mkdir(name, ProgramFolder::kPrivateFolder) : QDir(base).mkdir(name));
    // else the caller finds no usable folder
    if (made)
        *made = makes;
    return path;
}

QString Preferences::getZeelFolder(const QString& albumName, bool* made) const
{
    return childFolder(defaultOutputFolder(), albumName + QStringLiteral(" Zeeled!"), made);
}

QString Preferences::getUsedImagesFolder(const QString& albumName, bool* made) const
{
    return childFolder(defaultOutputFolder(), albumName + QStringLiteral(" Used Images"), made);
}

QString Preferences::getImageEdgeFolder() const
{
    const QString file = preferencesFile();
    if (file.isEmpty())
        throw NilObjectException(QStringLiteral("The store has no preferences file."));
    const QString folder = childFolder(QFileInfo(file).absolutePath(), QStringLiteral("Image Edges"), nullptr, true);
    return folder;
}

QString Preferences::getImageExt() const
{
    return QLatin1String(outputImageType(valueText(QStringLiteral("defaultFileType"))).extension);
}

int Preferences::getImageType() const
{
    return outputImageType(valueText(QStringLiteral("defaultFileType"))).code;
}
