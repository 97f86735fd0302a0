#include "prefs/SmtpClient.h"

#include "app/TaskMemory.h"
#include "net/HttpReply.h"
#include "net/TransferLimits.h"

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <new>

namespace {
struct Upload {
    const QByteArray* data;
    qsizetype offset = 0;
    bool allRead = false; // the transfer has taken the last byte of the mail
};

size_t readChunk(char* buffer, size_t size, size_t count, void* userData)
{
    auto* upload = static_cast<Upload*>(userData);
    const qsizetype left = upload->data->size() - upload->offset;
    const qsizetype chunk = std::min<qsizetype>(left, static_cast<qsizetype>(size * count));
    std::memcpy(buffer, upload->data->constData() + upload->offset, static_cast<size_t>(chunk));
    upload->offset += chunk;
    if (upload->offset >= upload->data->size())
        upload->allRead = true;
    return static_cast<size_t>(chunk);
}

// What the server said, as the session went: its last refusal (a 4xx or 5xx
// reply line), kept so a refusal can be told with the server's own words
// (the transfer library's text alone may only say "Weird server reply"),
// and whether it answered the end of the mail at all. Server replies carry
// no secrets.
struct ServerReplies {
    const Upload* upload = nullptr;
    QByteArray lastRefusal;
    QByteArray afterMail; // the reply to the mail's final dot; empty while none came
};

int keepServerReply(CURL*, curl_infotype kind, char* data, size_t size, void* userData)
{
    if (kind != CURLINFO_HEADER_IN)
        return 0;
    auto* replies = static_cast<ServerReplies*>(userData);
    try {
        const QByteArray line = QByteArray(data, static_cast<qsizetype>(size)).trimmed();
        if (line.startsWith('4') || line.startsWith('5'))
            replies->lastRefusal = line;
        if (replies->upload->allRead && replies->afterMail.isEmpty())
            replies->afterMail = line;
    } catch (const std::bad_alloc&) {
        // Nothing is thrown across the library: the line is not kept, and
        // the failure is told in the library's words alone.
    }
    return 0;
}

// The end of a send that found no memory, from what is known of it: a
// mail never handed to the library was not sent; one the library ended
// is told by its result, and may have gone when the server's answer is
// what could not be read.
SmtpResult withoutMemory(bool performed, CURLcode code)
{
    SmtpResult result;
    if (!performed) {
        result.errorText = QStringLiteral("There was not enough memory to send the mail.");
        return result;
    }
    result.transferResult = code;
    result.sent = code == CURLE_OK;
    result.wholeMailSent = true;
    if (!result.sent)
        result.errorText = QStringLiteral("there was not enough memory to read what the mail server said");
    return result;
}

void initialiseCurlOnce()
{
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}
} // namespace

SmtpResult SmtpClient::send(const SmtpAccount& account, const QString& envelopeFrom, const QString& recipient,
                            const QByteArray& mime)
{
    return send(account, envelopeFrom, QStringList{recipient}, mime);
}

static SmtpResult sendNow(const SmtpAccount& account, const QString& envelopeFrom, const QStringList& recipientList,
                          const QByteArray& mime, bool& performed, CURLcode& code);

SmtpResult SmtpClient::send(const SmtpAccount& account, const QString& envelopeFrom, const QStringList& recipientList,
                            const QByteArray& mime)
{
    bool performed = false;
    CURLcode code = CURLE_OK;
    SmtpResult result;
    // Telling it allocates nothing: a telling that found no memory (as a
    // test makes it) is made all the same, never left without its cause.
    if (!TaskMemory::run([&] { result = sendNow(account, envelopeFrom, recipientList, mime, performed, code); },
                         [&] { result = withoutMemory(performed, code); }))
        result = withoutMemory(performed, code);
    return result;
}

static SmtpResult sendNow(const SmtpAccount& account, const QString& envelopeFrom, const QStringList& recipientList,
                          const QByteArray& mime, bool& performed, CURLcode& code)
{
    initialiseCurlOnce();
    SmtpResult result;
    if (!account.configured()) {
        result.errorText = QStringLiteral("No mail server is configured.");
        return result;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        result.errorText = QStringLiteral("The mail connection could not be prepared.");
        return result;
    }
    CURL* handle = curl.get();

    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(account.implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                    account.host)
                               .arg(account.port)
                               .toUtf8();
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray caFile = account.caFile.toUtf8();
    const QByteArray from = "<" + envelopeFrom.toUtf8() + ">";
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(nullptr, &curl_slist_free_all);
    for (const QString& recipient : recipientList) {
        const QByteArray to = "<" + recipient.toUtf8() + ">";
        recipients.reset(curl_slist_append(recipients.release(), to.constData()));
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Upload upload{&mime};

    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &readChunk);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mime.size()));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 20L);
    const Net::TransferLimits limits = Net::TransferLimits::fromSettings();
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    // A server that greets and then falls silent is left at the program's
    // overall limit of a transfer.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, limits.timeLimitSeconds);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    ServerReplies replies;
    replies.upload = &upload;
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, &keepServerReply);
    curl_easy_setopt(handle, CURLOPT_DEBUGDATA, &replies);
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);

    code = curl_easy_perform(handle);
    performed = true;
    if (code == CURLE_OK) {
        result.sent = true;
        result.wholeMailSent = true;
        return result;
    }
    result.errorText = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    result.transferResult = code;
    curl_off_t uploaded = 0;
    curl_easy_getinfo(handle, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    result.wholeMailSent = upload.allRead && uploaded >= static_cast<curl_off_t>(mime.size());
    // A refusal ("5xx …") the library's text leaves out is added to it. Once
    // the whole mail went out, only the answer to its end refuses it.
    const QByteArray refusal = result.wholeMailSent ? replies.afterMail : replies.lastRefusal;
    const QString reply = refusal.startsWith('4') || refusal.startsWith('5') ? QString::fromUtf8(refusal) : QString();
    result.serverRefusal = reply.size() >= 3 ? reply : QString();
    if (reply.size() >= 3 && !result.errorText.contains(reply.left(3)))
        result.errorText += QStringLiteral(" (the server said: ") + reply + QLatin1Char(')');
    return result;
}

QString SmtpResult::problem() const
{
    if (sent)
        return QString();
    if (refusedByServer()) {
        const QString what = transferResult == CURLE_LOGIN_DENIED ? QStringLiteral("the mail server refused the sign-in")
                                                                  : QStringLiteral("the mail server refused the mail");
        return what + QStringLiteral(" (it said: ") + serverRefusal + QLatin1Char(')');
    }
    if (transferResult == CURLE_LOGIN_DENIED)
        return QStringLiteral("the mail server refused the sign-in");
    if (transferResult == CURLE_USE_SSL_FAILED)
        return QStringLiteral("the mail server offers no secure connection");
    if (transferResult < 0) { // nothing was tried: the account or the connection could not be set up
        QString text = errorText.trimmed();
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        if (!text.isEmpty())
            text[0] = text.at(0).toLower();
        return text.isEmpty() ? QStringLiteral("the mail could not be sent") : text;
    }
    // The transfer's one rule for naming what went wrong, said of the mail
    // server.
    HttpReply reply;
    reply.result = transferResult;
    QString text = reply.problem();
    if (text.startsWith(QLatin1String("the server")))
        text = QStringLiteral("the mail server") + text.mid(int(QStringLiteral("the server").size()));
    return text;
}

Net::ReplyVerdict SmtpResult::verdict() const
{
    if (sent)
        return {Net::ReplyVerdict::Kind::Answered, QString()};
    if (refusedByServer())
        return {Net::ReplyVerdict::Kind::NotDone, problem()};
    // The transfer's end, judged as every request's is: a mail the server
    // never had whole was not sent; one it had whole may have been.
    HttpReply reply;
    reply.result = transferResult < 0 ? -1 : transferResult;
    Net::ReplyVerdict verdict = Net::judgeReply(reply, wholeMailSent ? Net::BodySent::Whole : Net::BodySent::Partly);
    verdict.cause = problem();
    return verdict;
}
