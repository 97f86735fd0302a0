#include "maker/DesktopFiles.h"

#include "app/FileProbes.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace DesktopFiles {

QString folder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty() || !QDir().mkpath(desktop))
        return QString();
    return desktop;
}

QString path(const QString& name)
{
    const QString desktop = folder();
    return desktop.isEmpty() ? QString() : desktop + QLatin1Char('/') + name;
}

bool write(const QString& name, const std::function<bool(QIODevice&)>& fill)
{
    const QString target = path(name);
    if (target.isEmpty())
        return false;
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (!fill(out)) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool copyStoreFile(const QString& storeFile)
{
    QFile in;
    if (!Globals::openRegularFile(in, storeFile))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFile::NoError)
        return false;
    return write(kStoreCopy, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); });
}

} // namespace DesktopFiles
