#pragma once
// The feedback panel keeps one client per kind of request; a new request of
// a kind takes a new client and abandons the one still out, whose reply
// then reaches nobody.
#include "net/HttpCURLSMBS.h"

#include <QPointer>

inline HttpCURLSMBS* freshClient(QPointer<HttpCURLSMBS>& slot, QObject* owner)
{
    if (slot) {
        QObject::disconnect(slot, nullptr, owner, nullptr);
        slot->dropWhenDone();
    }
    slot = new HttpCURLSMBS(owner);
    return slot;
}
