#include "app/HandOverMessage.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace HandOverMessage {

namespace {
constexpr quint32 kNullString = 0xFFFFFFFFu;

quint32 bigEndian32(const QByteArray& bytes)
{
    return qFromBigEndian<quint32>(bytes.constData());
}
} // namespace

QByteArray encode(const QStringList& files)
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << files;
    return message;
}

Reader::State Reader::add(const QByteArray& bytes)
{
    if (m_state != State::NeedMore)
        return m_state;
    m_buffer.append(bytes);
    const auto fail = [this] {
        m_buffer.clear();
        m_files.clear();
        return m_state = State::Invalid;
    };

    qsizetype at = 0;
    if (m_count < 0) {
        if (m_buffer.size() < 4)
            return m_state;
        const quint32 count = bigEndian32(m_buffer);
        if (count > quint32(kMaxFiles))
            return fail();
        m_count = count;
        at = 4;
    }
    while (m_files.size() < m_count) {
        if (m_buffer.size() - at < 4)
            break;
        const quint32 length = bigEndian32(m_buffer.mid(at, 4));
        if (length == kNullString) {
            m_files.append(QString());
            at += 4;
            continue;
        }
        if (length % 2 != 0 || length > quint32(2 * kMaxPathChars))
            return fail();
        if (m_buffer.size() - at - 4 < qsizetype(length))
            break;
        QString name(qsizetype(length / 2), Qt::Uninitialized);
        qFromBigEndian<char16_t>(m_buffer.constData() + at + 4, length / 2, name.data());
        m_files.append(name);
        at += 4 + length;
    }
    m_buffer.remove(0, at);
    if (m_files.size() == m_count) {
        m_buffer.clear();
        m_state = State::Complete;
    }
    return m_state;
}

QString missingText(const QString& path)
{
    const QFileInfo info(path);
    return QStringLiteral("\u201C%1\u201D was not opened: there is no such file in %2.")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

QString whyNotTaken(const QString& path)
{
    if (isAcceptableFile(path))
        return QString();
    const QFileInfo info(path);
    if (!info.exists())
        return missingText(path);
    return QStringLiteral("\u201C%1\u201D was not opened: only a project file (a file whose name ends in "
                          "\u201C.Folvane\u201D) is handed to the Folvane that runs already.")
        .arg(info.fileName());
}

bool isAcceptableFile(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(0)) || !QDir::isAbsolutePath(path)
        || !path.endsWith(QLatin1String(".Folvane"), Qt::CaseInsensitive))
        return false;
    // isFile follows links: a link to a device or a folder is refused too.
    return QFileInfo(path).isFile();
}

} // namespace HandOverMessage
