#include "prefs/MailMessage.h"

namespace {
// Base64 lines of 76 characters, each ended by CRLF.
QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / 38 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

QByteArray crlfText(const QString& text)
{
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normal.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return normal.toUtf8();
}

// A header value: ASCII as is, anything else as an RFC 2047 encoded word.
QByteArray headerValue(const QString& text)
{
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return text.toLatin1();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// A file name inside a quoted parameter: quotes and backslashes dropped.
QByteArray quotedFileName(const QString& name)
{
    QString safe;
    for (QChar c : name)
        if (c != QLatin1Char('"') && c != QLatin1Char('\\') && c.unicode() >= 0x20)
            safe += c;
    return "\"" + headerValue(safe) + "\"";
}
} // namespace

bool isSafeHeaderText(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QByteArray MailMessage::toMime(const QByteArray& boundary) const
{
    QByteArray mime;
    mime += "From: " + headerValue(from) + "\r\n";
    mime += "To: " + headerValue(to) + "\r\n";
    if (!cc.isEmpty())
        mime += "Cc: " + headerValue(cc.join(QStringLiteral(", "))) + "\r\n";
    mime += "Subject: " + headerValue(subject) + "\r\n";
    mime += "MIME-Version: 1.0\r\n";
    mime += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n";
    mime += "\r\n";
    mime += "--" + boundary + "\r\n";
    mime += "Content-Type: text/plain; charset=UTF-8\r\n";
    mime += "Content-Transfer-Encoding: base64\r\n\r\n";
    mime += base64Lines(crlfText(body));
    for (const MailAttachment& attachment : attachments) {
        mime += "--" + boundary + "\r\n";
        mime += "Content-Type: " + attachment.contentType + "; name=" + quotedFileName(attachment.fileName) + "\r\n";
        mime += "Content-Transfer-Encoding: base64\r\n";
        mime += "Content-Disposition: attachment; filename=" + quotedFileName(attachment.fileName) + "\r\n\r\n";
        mime += base64Lines(attachment.content);
    }
    mime += "--" + boundary + "--\r\n";
    return mime;
}
