#pragma once
// How many of one album's client comments the photographer has not read, as
// the home screen's notifications keep it: the service's count, then moved
// by one for each comment marked read or unread there.
#include <QtGlobal>

class unreadcomment {
public:
    qint64 albumid = 0;        // the album's proofing id
    bool markdirty = false;    // kept for the record's shape; nothing sets it
    qint64 numberOfUnread = 0;
};
