#include "update/UpdateContext.h"

#include "net/HTTPSocketVQ.h"

namespace {
QString socketGet(const QString& url, int timeoutSeconds)
{
    HTTPSocketVQ socket;
    socket.Yield = false; // the checks hold the event loop while they wait
    const QString body = socket.Get(url, timeoutSeconds);
    socket.Close();
    return body;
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
