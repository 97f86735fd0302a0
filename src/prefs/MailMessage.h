#pragma once
// A plain-text e-mail with file attachments, composed as MIME for SMTP.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct MailAttachment {
    QString fileName;    // the name shown to the recipient
    QByteArray content;  // the whole file
    QByteArray contentType = "application/base64"; // as the part announces it
};

struct MailMessage {
    QString subject;
    QString from;
    QString to;
    QStringList cc; // copy recipients, in order; no Cc header when empty
    QString body; // plain text; any line ending becomes CRLF
    QList<MailAttachment> attachments;

    // The message as sent after DATA: headers, a text part and one part per
    // attachment (Base64, under the attachment's content type), lines ended by
    // CRLF. `boundary` separates the parts; it must not occur in the text.
    QByteArray toMime(const QByteArray& boundary) const;
};

// True when the text is fit for a header or an SMTP command: no CR, LF or
// other control character.
bool isSafeHeaderText(const QString& text);
