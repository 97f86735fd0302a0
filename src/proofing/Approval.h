#pragma once
// The client's approval of an album as last reported by the proofing service.
#include <QDateTime>

class Approval {
public:
    bool approved = false;     // the album counts as approved
    bool VQ1approved = false;  // a legacy approval ("all spreads approved"), without a date
    QDateTime dateOfApproval;  // local time; invalid when none
};
