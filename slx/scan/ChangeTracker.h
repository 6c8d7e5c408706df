// ChangeTracker: one network change as the network change adapter tracks it across power cycles:
// its times, its message and how far its announcement has gone. Change id -1 marks a free record.
#ifndef SLX_SCAN_CHANGETRACKER_H
#define SLX_SCAN_CHANGETRACKER_H

#include "slx/scan/NetworkChangeType.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

class NetworkChange;

struct ChangeTracker {
    enum : int { NONE = 0x1FFFF };
    ChangeTracker() { clear(); }
    void clear();
    bool inUse() const { return changeId != -1; }
    // Whether the change's version is newer: greater, or below 6 while this one's is above 250
    // (the 8-bit version has wrapped).
    bool newer(const NetworkChange& change) const;

    int changeId;
    int version;
    bool notified;
    int announcementState;
    DateTime engineeringStartTime;
    DateTime scanTime;
    NetworkChangeType changeType;
    UString message;
    int messageId;
    int networkId;
    bool invariantPresent;
    int tsid;
    int onid;
    unsigned languagePriority;
};

#endif
