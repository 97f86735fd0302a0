#include "update/UpdateArchive.h"

#include "app/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <zip.h>

#include <memory>

namespace UpdateArchive {
namespace {

struct ArchiveClose {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryClose {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

Unpacked refused(const QString& why)
{
    Unpacked result;
    result.problem = why;
    return result;
}

bool escapes(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return true;
    for (const QString& step : name.split(QLatin1Char('/')))
        if (step == QLatin1String(".."))
            return true;
    return false;
}

// The entry's kind as the archive records it for Unix; entries made
// elsewhere carry none and count as what their name says.
mode_t unixMode(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return 0;
    return system == ZIP_OPSYS_UNIX ? mode_t(attributes >> 16) : 0;
}

// "folvane_2.6.0_amd64.deb" (a Debian revision such as "-1" allowed): the
// version as written, "2.6.0"; empty for any other name.
QString packageVersion(const QString& fileName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^folvane_([0-9]+(?:\\.[0-9]+)*)(?:-[0-9A-Za-z.+~]+)?_[0-9A-Za-z]+\\.deb$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

Unpacked unpackPackage(const QString& archivePath, const QString& freshFolder, const QString& version, qint64 sizeLimit)
{
    static const QRegularExpression plainVersion(QStringLiteral("^[0-9A-Za-z]+$"));
    if (!plainVersion.match(version).hasMatch())
        return refused(QStringLiteral("The update has no usable version."));

    int error = 0;
    std::unique_ptr<zip_t, ArchiveClose> archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        return refused(QStringLiteral("The update archive cannot be read (error %1).").arg(error));

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    qint64 total = 0;
    zip_int64_t packageIndex = -1;
    int packages = 0;
    zip_uint64_t packageSize = 0;
    QString dotted;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)
            || !(stat.valid & ZIP_STAT_SIZE))
            return refused(QStringLiteral("The update archive is damaged."));
        const QString name = QString::fromUtf8(stat.name);
        if (escapes(name))
            return refused(QStringLiteral("The update archive holds an entry outside its folder: %1").arg(name));
        const mode_t mode = unixMode(archive.get(), zip_uint64_t(i));
        const bool folder = name.endsWith(QLatin1Char('/'));
        if (S_ISLNK(mode))
            return refused(QStringLiteral("The update archive holds a link: %1").arg(name));
        if (mode != 0 && !(folder ? S_ISDIR(mode) : S_ISREG(mode)))
            return refused(QStringLiteral("The update archive holds an entry that is no plain file: %1").arg(name));
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return refused(QStringLiteral("The update archive holds an enciphered entry: %1").arg(name));
        if (stat.size > zip_uint64_t(sizeLimit) || (total += qint64(stat.size)) > sizeLimit)
            return refused(QStringLiteral("The update archive is larger than allowed."));
        const QString fileName = name.section(QLatin1Char('/'), -1);
        if (!folder && fileName.startsWith(QLatin1String("folvane_")) && fileName.endsWith(QLatin1String(".deb"))) {
            ++packages;
            dotted = packageVersion(fileName);
            if (QString::compare(QString(dotted).remove(QLatin1Char('.')), version, Qt::CaseInsensitive) != 0)
                return refused(QStringLiteral("The update archive holds a package of another version: %1").arg(fileName));
            packageIndex = i;
            packageSize = stat.size;
        }
    }
    if (packages != 1)
        return refused(QStringLiteral("The update archive must hold one package; it holds %1.").arg(packages));

    if (QFileInfo::exists(freshFolder) || !ProgramFolder::makePrivateFolder(freshFolder))
        return refused(QStringLiteral("Cannot make the folder %1 for the update.").arg(freshFolder));
    const QString target = freshFolder + QStringLiteral("/folvane-") + version + QStringLiteral(".deb");
    std::unique_ptr<zip_file_t, EntryClose> entry(zip_fopen_index(archive.get(), zip_uint64_t(packageIndex), 0));
    QFile out(target);
    if (!entry || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return refused(QStringLiteral("Cannot unpack the update to %1.").arg(target));
    out.setPermissions(ProgramFolder::kPrivateFile);
    char buffer[1 << 16];
    zip_uint64_t written = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), buffer, sizeof buffer);
        if (got < 0 || written + zip_uint64_t(got) > packageSize || (got > 0 && out.write(buffer, got) != got)) {
            out.remove();
            return refused(QStringLiteral("The update archive's package is damaged."));
        }
        if (got == 0)
            break;
        written += zip_uint64_t(got);
    }
    if (written != packageSize || !out.flush()) {
        out.remove();
        return refused(QStringLiteral("The update archive's package is damaged."));
    }
    out.close();
    Unpacked result;
    result.ok = true;
    result.package = target;
    result.packageVersion = dotted;
    return result;
}

} // namespace UpdateArchive
