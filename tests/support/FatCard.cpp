#include "support/FatCard.h"

#include <QDir>
#include <QFile>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

constexpr int kGenerousMs = 120000;
constexpr long kFuseMagic = 0x65735546;

bool run(const QString& program, const QStringList& arguments, const QByteArray& timeZone = {})
{
    QProcess process;
    if (!timeZone.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TZ"), QString::fromLatin1(timeZone));
        process.setProcessEnvironment(environment);
    }
    process.start(program, arguments);
    const bool ran = process.waitForFinished(kGenerousMs) && process.exitStatus() == QProcess::NormalExit
                     && process.exitCode() == 0;
    if (!ran)
        fprintf(stderr, "%s %s: %s\n", qPrintable(program), qPrintable(arguments.join(QLatin1Char(' '))),
                process.readAllStandardError().constData());
    return ran;
}

} // namespace

QString FatCard::tool(const char* name)
{
    const QString found
        = QStandardPaths::findExecutable(QString::fromLatin1(name), {"/usr/bin", "/usr/sbin", "/sbin", "/bin"});
    return found.isEmpty() ? QStandardPaths::findExecutable(QString::fromLatin1(name)) : found;
}

bool FatCard::isFuseMount(const QString& path)
{
    struct statfs info {};
    return ::statfs(QFile::encodeName(path).constData(), &info) == 0 && info.f_type == kFuseMagic;
}

QString FatCard::whyNot()
{
    const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("/dev/fuse cannot be opened (%1): FUSE is not available here").arg(qt_error_string(errno));
    ::close(fd);
    return QString();
}

QString FatCard::missingTool()
{
    for (const char* name : {"fusefat", "mkfs.vfat", "fusermount"})
        if (tool(name).isEmpty())
            return QString::fromLatin1(name);
    return QString();
}

FatCard::FatCard(const QString& folder, qint64 bytes)
    : m_image(QDir(folder).filePath(QStringLiteral("card.img"))), m_mountPoint(QDir(folder).filePath(QStringLiteral("card")))
{
    QFile image(m_image);
    m_made = QDir().mkpath(m_mountPoint) && image.open(QIODevice::WriteOnly) && image.resize(bytes)
             && (image.close(), run(tool("mkfs.vfat"), {QStringLiteral("-F"), QStringLiteral("32"), m_image}));
}

FatCard::~FatCard()
{
    if (m_mounted)
        unmount();
}

bool FatCard::mount(const QByteArray& timeZone, bool openToAll)
{
    if (m_mounted || !m_made)
        return false;
    const QString options = openToAll ? QStringLiteral("rw+,umask=000") : QStringLiteral("rw+");
    m_mounted = run(tool("fusefat"), {QStringLiteral("-o"), options, m_image, m_mountPoint}, timeZone)
                && isFuseMount(m_mountPoint);
    return m_mounted;
}

bool FatCard::mountReadOnly()
{
    if (m_mounted || !m_made)
        return false;
    m_mounted = run(tool("fusefat"), {QStringLiteral("-o"), QStringLiteral("ro"), m_image, m_mountPoint}, "UTC")
                && isFuseMount(m_mountPoint);
    return m_mounted;
}

bool FatCard::unmount()
{
    if (!m_mounted)
        return false;
    // FUSE tells its daemon of a closed file after close() has returned:
    // the card is busy until fusefat has taken that release.
    QDeadlineTimer deadline(kGenerousMs);
    while (true) {
        m_mounted = !run(tool("fusermount"), {QStringLiteral("-u"), m_mountPoint});
        if (!m_mounted || deadline.hasExpired())
            break;
        QThread::msleep(20);
    }
    return !m_mounted;
}
