#include "net/HttpReply.h"

#include "app/ServerAddress.h"
#include "net/CertificateRefusal.h"

#include <curl/curl.h>

bool HttpReply::unreachable() const
{
    return result == CURLE_COULDNT_RESOLVE_PROXY || result == CURLE_COULDNT_RESOLVE_HOST
           || result == CURLE_COULDNT_CONNECT;
}

bool HttpReply::connectionLost() const
{
    return result == CURLE_SEND_ERROR || result == CURLE_RECV_ERROR || result == CURLE_GOT_NOTHING;
}

bool HttpReply::timedOut() const { return result == CURLE_OPERATION_TIMEDOUT; }

QString HttpReply::problem() const
{
    if (ok())
        return QString();
    if (complete() && status == 429)
        return QStringLiteral("the server is busy (HTTP status %1)").arg(status);
    // A redirect is no error: the server names another address for the
    // request, and no transfer follows it.
    if (complete() && status >= 300 && status < 400)
        return QStringLiteral("the server sent the request to another address (HTTP status %1), which Folvane does "
                              "not follow")
            .arg(status);
    if (complete())
        return QStringLiteral("the server answered with an error (HTTP status %1)").arg(status);
    if (unreachable())
        return result == CURLE_COULDNT_CONNECT ? QStringLiteral("the server could not be reached")
                                               : QStringLiteral("the server's name could not be found on the network");
    if (Net::isCertificateRefusal(result))
        return QStringLiteral("the server's security certificate was refused");
    switch (result) {
    case kNoServerAddress:
        return ServerAddress::missingCause();
    case -1:
        return QStringLiteral("no reply came");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("the server did not answer in time");
    case CURLE_GOT_NOTHING:
        return QStringLiteral("the server closed the connection without answering");
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return QStringLiteral("the connection broke off before the whole reply came");
    case CURLE_FILESIZE_EXCEEDED:
        return QStringLiteral("the server's reply did not end where it should and was stopped");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_BAD_CONTENT_ENCODING:
        return QStringLiteral("the server's reply was garbled");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("no secure connection could be made to the server");
    case CURLE_ABORTED_BY_CALLBACK:
        return QStringLiteral("the transfer was stopped");
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("there was not enough memory for the transfer");
    default:
        return QStringLiteral("the transfer failed");
    }
}
