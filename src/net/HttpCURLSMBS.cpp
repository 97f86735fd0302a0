#include "net/HttpCURLSMBS.h"

#include "app/DebugLog.h"
#include "app/Exceptions.h"

#include <QPointer>

namespace {

// The text a form field carries: texts as they are, integers in decimal.
QByteArray fieldText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().toUtf8();
    case QMetaType::QByteArray:
        return value.toByteArray();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QByteArray::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QByteArray::number(value.toULongLong());
    default:
        throw TypeMismatchException(QStringLiteral("A form field must be a text or an integer, not %1")
                                        .arg(QString::fromLatin1(value.typeName() ? value.typeName() : "nothing")));
    }
}

} // namespace

HttpCURLSMBS::HttpCURLSMBS(QObject* parent)
    : CurlTransfer(parent)
{
    connect(this, &CurlTransfer::Finished, this, &HttpCURLSMBS::handleFinished);
}

void HttpCURLSMBS::SetFormData(const std::optional<FormFields>& fields)
{
    ClearData();
    if (!fields)
        return;
    try {
        FormClear();
        for (const auto& [name, value] : *fields)
            FormAdd(name.toUtf8(), fieldText(value));
        FormFinish();
    } catch (const std::exception&) {
        // A half-built form must never go out with a later request.
        FormClear();
        emit Done(QStringLiteral("error"));
    }
}

void HttpCURLSMBS::prepare(const QString& url, int timeoutSeconds)
{
    // Verbose text goes to the redacted in-memory transcript only.
    setOptionVerbose(true);
    setOptionURL(url);
    setOptionTimeOut(timeoutSeconds);
    setCollectDebugData(true);
    setCollectOutputData(true);
}

void HttpCURLSMBS::postAsync(const QString& url, int timeoutSeconds)
{
    prepare(url, timeoutSeconds);
    ++m_running;
    PerformMT();
}

void HttpCURLSMBS::getAsync(const QString& url, int timeoutSeconds)
{
    postAsync(url, timeoutSeconds);
}

QString HttpCURLSMBS::postSync(const QString& url, int timeoutSeconds)
{
    try {
        prepare(url, timeoutSeconds);
        Perform();
        returnString = QString::fromUtf8(OutputData());
        return returnString;
    } catch (const std::exception&) {
        return QString();
    }
}

QString HttpCURLSMBS::getSync(const QString& url, int timeoutSeconds)
{
    return postSync(url, timeoutSeconds);
}

void HttpCURLSMBS::dropWhenDone()
{
    m_dropWhenDone = true;
    if (m_running == 0)
        deleteLater();
}

void HttpCURLSMBS::handleFinished(int)
{
    if (m_running > 0)
        --m_running;
    QPointer<HttpCURLSMBS> self(this); // a handler may delete its client
    try {
        emit Done(QString::fromUtf8(OutputData()));
    } catch (...) {
        // A failing handler leaves the client usable.
        DebugLog::ZSSaveDebugLog(QStringLiteral("HttpCURLSMBS: a Done handler failed"));
    }
    if (self && m_dropWhenDone && m_running == 0)
        deleteLater();
}
