#pragma once
// The online test's request: a GET through the program's HTTP socket on the
// transfer threads, so that no caller's thread waits for the server. The
// sockets are children of `owner`.
#include "app/OnlineTest.h"

class QObject;

namespace OnlineRequest {
OnlineTest::Fetch fetchFor(QObject* owner);
// Ends the requests of `owner` still under way; their replies never come.
void endAll(QObject* owner);
} // namespace OnlineRequest
