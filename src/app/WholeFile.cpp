#include "app/WholeFile.h"

#include "app/FileErrors.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>

namespace WholeFile {

QString commit(QSaveFile& file)
{
    errno = 0;
    if (!file.flush()) {
        const QString reason = FileErrors::reasonOf(errno, file.errorString());
        file.cancelWriting();
        return reason;
    }
    errno = 0;
    if (!file.commit())
        return FileErrors::reasonOf(errno, file.errorString());
    return QString();
}

QString copy(const QString& source, const QString& target)
{
    QFile in(source);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        return FileErrors::reasonOf(errno, in.errorString());
    QSaveFile out(target);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly))
        return FileErrors::reasonOf(errno, out.errorString());
    while (!in.atEnd()) {
        errno = 0;
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            const QString reason = FileErrors::reasonOf(errno, in.errorString());
            out.cancelWriting();
            return reason;
        }
        errno = 0;
        if (out.write(chunk) != chunk.size()) {
            const QString reason = FileErrors::reasonOf(errno, out.errorString());
            out.cancelWriting();
            return reason;
        }
    }
    return commit(out);
}

} // namespace WholeFile
