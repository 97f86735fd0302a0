#pragma once
// A transfer refused because the server's certificate could not be trusted
// (expired, signed by no authority the computer knows, made out for another
// name) brings no answer, like a server that is not there; the user must be
// told the real cause, which retrying does not mend. Every transfer that
// ends records here, for the thread it ends on, whether it was refused so;
// the code that then tells the user about the missing answer asks.
#include <QByteArray>
#include <QString>

namespace Net {

// Called by the transfer classes when an exchange has ended on this thread.
void noteExchangeEnded(int transferResult, const QString& errorText, const QByteArray& url);

// Whether a transfer result is a refused server certificate.
bool isCertificateRefusal(int transferResult);

// The message for an exchange that brought no answer: `noAnswer` itself, or,
// when the last exchange that ended on this thread was refused over the
// server's certificate, a message that names the certificate and the reason.
QString noAnswerText(const QString& noAnswer);

} // namespace Net
