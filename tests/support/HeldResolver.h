#pragma once
// A name server that never answers, for one host name: every look-up of
// that name made in this process (the transfer library's resolver threads
// included) waits until the object goes (half a minute at most), and then
// fails as a look-up that timed out does. Other names are looked up as
// ever. One at a time.
#include "support/Patience.h"
#include <QString>

class HeldResolver {
public:
    explicit HeldResolver(const QString& hostName);
    // Lets every look-up that waits fail now, and waits until each has left.
    ~HeldResolver();
    HeldResolver(const HeldResolver&) = delete;
    HeldResolver& operator=(const HeldResolver&) = delete;

    // How many look-ups of the name have begun.
    int lookups() const;
    // Waits until `count` look-ups have begun (at most `limitMs`).
    bool waitForLookups(int count, int limitMs = Patience::kMs) const;
    // How many wait now.
    int waiting() const;
};
