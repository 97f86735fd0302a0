#include "app/StoreFileRead.h"

#include "app/Answers.h"
#include "app/FileProbes.h"
#include "app/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace StoreFileRead {

namespace {

const QString kNotUtf8 = QStringLiteral("it is not UTF-8 text");

std::mutex& toldLock()
{
    static std::mutex m;
    return m;
}

// The store's file opened for reading, or -1 with the reason in `problem`
// (and `untrusted` set when the reason is who made it). A link is followed
// only when the user made it; what it leads to is judged as the file.
int openStore(const QString& path, QString* problem, bool* untrusted)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP) {
        struct stat link {};
        if (::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode) && link.st_uid != ::getuid()) {
            *untrusted = true;
            *problem = QStringLiteral("it is a link another user made");
            return -1;
        }
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0)
        *problem = QString::fromLocal8Bit(std::strerror(errno));
    return fd;
}

} // namespace

std::optional<QString> utf8Text(QByteArrayView bytes)
{
    // Stateless: an incomplete character at the very end is an error, not
    // a state kept for bytes that never come.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString whyNotTrusted(const QString& folder, unsigned ownerId, unsigned mode)
{
    if (ownerId != ::getuid())
        return QStringLiteral("it belongs to another user");
    // In a folder only the user can open, nobody else reaches the file
    // whatever its mode says.
    if ((mode & (S_IWGRP | S_IWOTH)) != 0 && !ProgramFolder::whyNotPrivate(folder).isEmpty())
        return QStringLiteral("other users can write it");
    return QString();
}

QString utf8OrLatin1(QByteArrayView bytes, QList<qsizetype>* starts)
{
    if (!starts) {
        if (std::optional<QString> text = utf8Text(bytes))
            return *std::move(text);
    } else {
        starts->clear();
        starts->reserve(bytes.size() + 1);
    }
    QString text;
    text.reserve(bytes.size());
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned lead = at[i];
        const int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                         : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        char32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool whole = length > 0 && i + length <= size;
        for (int k = 1; whole && k < length; ++k) {
            whole = (at[i + k] & 0xC0) == 0x80;
            point = (point << 6) | (at[i + k] & 0x3F);
        }
        // No overlong form, no surrogate, nothing past the last code point.
        if (whole && length == 3 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF)))
            whole = false;
        if (whole && length == 4 && (point < 0x10000 || point > 0x10FFFF))
            whole = false;
        const qsizetype before = text.size();
        if (whole) {
            text += QString::fromUcs4(&point, 1);
        } else {
            text += QChar(char16_t(lead));
        }
        if (starts)
            for (qsizetype k = before; k < text.size(); ++k)
                starts->append(i);
        i += whole ? length : 1;
    }
    if (starts)
        starts->append(size);
    return text;
}

Contents read(const QString& path, Bytes bytesRead, Writers writers)
{
    Contents contents;
    if (path.isEmpty()) {
        contents.problem = QStringLiteral("no file was named");
        return contents;
    }
    // Opened without waiting (a pipe would wait for a writer), then looked
    // at through the open descriptor, so what is read is what was checked.
    const bool userOnly = writers == Writers::UserOnly;
    const int fd = userOnly ? openStore(path, &contents.problem, &contents.untrusted)
                            : ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && !userOnly)
        contents.problem = QString::fromLocal8Bit(std::strerror(errno));
    if (fd < 0) {
        contents.unusable = contents.untrusted;
        return contents;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        contents.problem = QStringLiteral("it is not a regular file");
        return contents;
    }
    if (userOnly)
        contents.problem = whyNotTrusted(QFileInfo(path).absolutePath(), info.st_uid, info.st_mode);
    if (!contents.problem.isEmpty()) {
        ::close(fd);
        contents.untrusted = true;
        contents.unusable = true;
        return contents;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    QFile file;
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        contents.problem = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return contents;
    }
    // The size first, then no more than one byte past the limit: a file
    // that grows meanwhile is refused alike.
    contents.problem = sizeProblem(file.size());
    if (!contents.problem.isEmpty()) {
        contents.unusable = true;
        return contents;
    }
    const QByteArray bytes = file.read(kLargestStore + 1);
    contents.bytes = bytes;
    if (file.error() != QFileDevice::NoError) {
        contents.problem = file.errorString();
        return contents;
    }
    contents.problem = sizeProblem(bytes.size());
    if (!contents.problem.isEmpty()) {
        contents.unusable = true;
        return contents;
    }
    if (bytesRead == Bytes::Utf8OrLatin1) {
        contents.text = utf8OrLatin1(bytes);
        return contents;
    }
    std::optional<QString> text = utf8Text(bytes);
    if (!text) {
        contents.problem = kNotUtf8;
        contents.unusable = true;
        return contents;
    }
    contents.text = std::move(text);
    return contents;
}

QString sizeProblem(qint64 bytes, bool wouldHave)
{
    if (bytes <= kLargestStore)
        return QString();
    const QLocale english(QLocale::English);
    return QStringLiteral("it %1 %2 MB, more than the %3 MB a settings file can have")
        .arg(wouldHave ? QStringLiteral("would have") : QStringLiteral("has"),
             english.toString(double(bytes) / (1 << 20), 'f', 1))
        .arg(kLargestStore >> 20);
}

QString problemOfWritten(QByteArrayView bytes)
{
    if (QString tooLarge = sizeProblem(bytes.size(), true); !tooLarge.isEmpty())
        return tooLarge;
    if (!utf8Text(bytes))
        return QStringLiteral("it would not be UTF-8 text");
    return QString();
}

QString setAside(const QString& path, QString* problem)
{
    const QFileInfo info(path);
    struct stat standing {};
    struct stat holder {};
    if (::lstat(QFile::encodeName(path).constData(), &standing) == 0 && standing.st_uid != ::getuid()
        && (::stat(QFile::encodeName(info.absolutePath()).constData(), &holder) != 0 || holder.st_uid != ::getuid())) {
        if (problem)
            *problem = QStringLiteral("it belongs to another user, in a folder that is not yours");
        return QString();
    }
    const QString stem = info.completeBaseName() + QStringLiteral("-unreadable");
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QDir folder = info.absoluteDir();
    for (int n = 1; n < 1000; ++n) {
        const QString name = stem + (n == 1 ? QString() : QLatin1Char('-') + QString::number(n)) + suffix;
        const QString target = folder.filePath(name);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        // rename() itself: it moves a pipe or a folder as well as a file.
        if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) == 0)
            return target;
        if (problem)
            *problem = QString::fromLocal8Bit(std::strerror(errno));
        return QString();
    }
    if (problem)
        *problem = QStringLiteral("no free name beside it");
    return QString();
}

void tellOnce(const QString& text)
{
    {
        static QSet<QString> told;
        std::lock_guard guard(toldLock());
        if (told.contains(text))
            return;
        told.insert(text);
    }
    MessageSink::show(text);
}

} // namespace StoreFileRead
