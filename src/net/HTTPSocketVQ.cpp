#include "net/HTTPSocketVQ.h"

#include "app/AppContext.h"
#include "app/DebugLog.h"
#include "net/TranscriptRedaction.h"

namespace {

QString startupDateTime()
{
    return appContext().today.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

HTTPSocketVQ::HTTPSocketVQ(QObject* parent)
    : HTTPSocket(parent)
{
}

QString HTTPSocketVQ::headerText(const InternetHeaders& headers)
{
    QString text;
    for (int i = 0; i < headers.Count(); ++i) {
        const QString value = Net::isSecretName(headers.Name(i).toLatin1()) ? QStringLiteral("[removed]") : headers.Value(i);
        text += headers.Name(i) + QLatin1Char('=') + value + QStringLiteral(", ");
    }
    return text;
}

bool HTTPSocketVQ::SetFormData(const FormFields& fields)
{
    try {
        setUrlEncodedBody(Net::urlEncodedForm(fields));
        return true;
    } catch (const std::exception&) {
        setUrlEncodedBody(QByteArray());
        return false;
    }
}

void HTTPSocketVQ::onConnected()
{
    DebugLog::ZSSaveDebugLog(QStringLiteral("HTTPSocketVQ Connected ") + RemoteAddress());
    emit Connected();
}

bool HTTPSocketVQ::onAuthenticationRequired(const QString& realm, const InternetHeaders& headers, QString& name, QString& password)
{
    DebugLog::ZSSaveDebugLog(QStringLiteral("HTTPSocketVQ AuthenticationRequired ") + startupDateTime()
                             + QStringLiteral(" :: ") + realm + QLatin1Char(' ') + headerText(headers));
    return m_authenticationRequired ? m_authenticationRequired(realm, headers, name, password) : false;
}

void HTTPSocketVQ::onError(int code)
{
    DebugLog::ZSSaveDebugLog(QStringLiteral("HTTPSocketVQ Error ") + QString::number(code));
    emit Error(code);
}

void HTTPSocketVQ::onPageReceived(const QString& url, int status, const InternetHeaders& headers, const QString& content)
{
    DebugLog::ZSSaveDebugLog(QStringLiteral("HTTPSocketVQ PageReceived ") + startupDateTime() + QStringLiteral(" :: ")
                             + Net::addressForLog(url) + QLatin1Char(' ') + QString::number(status) + QLatin1Char(' ')
                             + QString::number(content.toUtf8().size()) + QStringLiteral(" bytes"));
    emit PageReceived(url, status, headers, content);
}
