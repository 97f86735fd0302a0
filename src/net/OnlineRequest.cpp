#include "net/OnlineRequest.h"

#include "net/HTTPSocketVQ.h"
#include "net/ReplyVerdict.h"

namespace {
const QString kName = QStringLiteral("onlineTestRequest");
} // namespace

OnlineTest::Fetch OnlineRequest::fetchFor(QObject* owner)
{
    return [owner](const QString& url, int timeoutSeconds, OnlineTest::Reply reply) {
        auto* socket = new HTTPSocketVQ(owner);
        socket->setObjectName(kName);
        const auto answer = [socket, reply](const QString& body) {
            socket->deleteLater();
            // Why there is no version text, by the one rule that names the
            // causes of every exchange; a server that sent something whole
            // answered, whatever it sent.
            const HttpReply& exchange = socket->lastReply();
            const Net::ReplyVerdict verdict = Net::judgeReply(exchange);
            OnlineTest::Failure failure;
            failure.serverAnswered = exchange.complete();
            failure.cause = exchange.ok() && !verdict.unknown() ? QString() : verdict.cause;
            reply(body, failure);
        };
        QObject::connect(socket, &HTTPSocketVQ::PageReceived, socket,
                         [answer](const QString&, int, const InternetHeaders&, const QString& content) { answer(content); });
        QObject::connect(socket, &HTTPSocketVQ::Error, socket, [answer](int) { answer(QString()); });
        socket->GetInBackground(url, timeoutSeconds);
    };
}

void OnlineRequest::endAll(QObject* owner)
{
    for (HTTPSocketVQ* socket : owner->findChildren<HTTPSocketVQ*>(kName, Qt::FindDirectChildrenOnly)) {
        socket->Close();
        socket->deleteLater();
    }
}
