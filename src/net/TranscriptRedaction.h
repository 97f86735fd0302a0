#pragma once
// Removes secrets from the transfer library's debug transcript before it is
// kept anywhere: authorisation and cookie headers, passwords, tokens and keys
// in addresses, and every request or reply body (a form may carry a
// password), which is replaced by its byte count.
#include <QByteArray>
#include <QString>

namespace Net {

// One debug message of the given kind (curl_infotype), made safe to keep.
QByteArray redactTranscriptPiece(int kind, const QByteArray& data);
// An address or free text with the values of secret-looking query fields and
// the password of any user information replaced by "[removed]".
QByteArray redactSecretsInText(const QByteArray& text);
// True for header or field names that carry credentials.
bool isSecretName(const QByteArray& name);
// The address without query, fragment or user information, for log lines.
QString addressForLog(const QString& url);

} // namespace Net
