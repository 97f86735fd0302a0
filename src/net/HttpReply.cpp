#include "net/HttpReply.h"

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
