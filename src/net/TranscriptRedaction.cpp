#include "net/TranscriptRedaction.h"

#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

namespace {

const QByteArray removed = "[removed]";

const QRegularExpression& secretNamePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("pass|pwd|secret|token|auth|key|session|cookie|credential|signature|sig$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

QByteArray redactHeaderLines(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size());
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        end = end < 0 ? data.size() : end + 1;
        const QByteArray line = data.mid(start, end - start);
        const int colon = line.indexOf(':');
        const QByteArray name = colon > 0 ? line.left(colon).trimmed() : QByteArray();
        if (!name.isEmpty() && !name.contains(' ') && Net::isSecretName(name)) {
            const qsizetype bodyEnd = line.endsWith("\r\n") ? line.size() - 2 : line.endsWith('\n') ? line.size() - 1 : line.size();
            out += line.left(colon + 1) + ' ' + removed + line.mid(bodyEnd);
        } else {
            out += Net::redactSecretsInText(line);
        }
        start = end;
    }
    return out;
}

} // namespace

bool Net::isSecretName(const QByteArray& name)
{
    // A challenge names the scheme and realm only.
    if (name.compare("WWW-Authenticate", Qt::CaseInsensitive) == 0
        || name.compare("Proxy-Authenticate", Qt::CaseInsensitive) == 0)
        return false;
    return secretNamePattern().match(QString::fromLatin1(name)).hasMatch();
}

QByteArray Net::redactSecretsInText(const QByteArray& text)
{
    static const QRegularExpression userInfo(QStringLiteral("(://[^/\\s:@]*:)[^/\\s@]*@"));
    static const QRegularExpression queryField(QStringLiteral("([?&;]([^=&?;\\s]+)=)([^&;#\\s\"']*)"));
    QString s = QString::fromLatin1(text);
    s.replace(userInfo, QStringLiteral("\\1[removed]@"));
    QString out;
    qsizetype last = 0;
    auto it = queryField.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        if (isSecretName(m.captured(2).toLatin1()))
            out += m.captured(1) + QString::fromLatin1(removed);
        else
            out += m.captured(0);
        last = m.capturedEnd();
    }
    out += s.mid(last);
    return out.toLatin1();
}

QByteArray Net::redactTranscriptPiece(int kind, const QByteArray& data)
{
    switch (kind) {
    case CURLINFO_TEXT:
        return redactSecretsInText(data);
    case CURLINFO_HEADER_IN:
    case CURLINFO_HEADER_OUT:
        return redactHeaderLines(data);
    default: // request and reply bodies, TLS records
        return "[" + QByteArray::number(data.size()) + " bytes of data]\n";
    }
}

QString Net::addressForLog(const QString& url)
{
    const QUrl parsed(url);
    if (!parsed.isValid())
        return QStringLiteral("[address]");
    return parsed.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}
