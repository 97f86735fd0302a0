#include "update/UpdateContext.h"

#include "net/HTTPSocketVQ.h"

namespace {
HttpReply socketGet(const QString& url, int timeoutSeconds)
{
    HTTPSocketVQ socket;
    socket.Yield = false; // the checks hold the event loop while they wait
    socket.Get(url, timeoutSeconds);
    const HttpReply reply = socket.lastReply();
    socket.Close();
    return reply;
}
} // namespace

UpdateContext& updateContext()
{
    // Never destroyed: a download winding down at exit may still read it.
    static UpdateContext* context = [] {
        auto* made = new UpdateContext;
        made->fetch = socketGet;
        return made;
    }();
    return *context;
}
