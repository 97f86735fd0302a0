#include "net/OnlineRequest.h"

#include "net/HTTPSocketVQ.h"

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
            reply(body);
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
