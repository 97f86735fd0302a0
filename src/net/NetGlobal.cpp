#include "net/NetGlobal.h"

#include <curl/curl.h>

#include <mutex>

void Net::initNetwork()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
