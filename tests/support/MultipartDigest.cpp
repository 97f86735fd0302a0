#include "support/MultipartDigest.h"

namespace {
QByteArray boundaryOf(const QByteArray& contentType)
{
    const qsizetype at = contentType.toLower().indexOf("boundary=");
    if (at < 0)
        return QByteArray();
    QByteArray b = contentType.mid(at + 9);
    const qsizetype end = b.indexOf(';');
    if (end >= 0)
        b.truncate(end);
    b = b.trimmed();
    if (b.startsWith('"') && b.endsWith('"') && b.size() >= 2)
        b = b.mid(1, b.size() - 2);
    return b;
}
} // namespace

MultipartDigest::MultipartDigest(const QByteArray& contentType)
    : m_closing("\r\n--" + boundaryOf(contentType) + "--\r\n")
{
}

void MultipartDigest::feed(const QByteArray& piece)
{
    QByteArray data = piece;
    if (!m_inData) {
        m_head += data;
        const qsizetype end = m_head.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        data = m_head.mid(end + 4);
        m_head.truncate(end + 4);
        m_inData = true;
    }
    m_hold += data;
    const qsizetype keep = m_closing.size();
    if (m_hold.size() > keep) {
        const qsizetype out = m_hold.size() - keep;
        m_hash.addData(QByteArrayView(m_hold.constData(), out));
        m_size += out;
        m_hold.remove(0, out);
    }
}

QByteArray MultipartDigest::finish()
{
    return m_head + QByteArray::number(m_size) + ' ' + m_hash.result().toHex() + m_hold;
}

QByteArray MultipartDigest::describe(const QByteArray& data)
{
    return QByteArray::number(data.size()) + ' ' + QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}
