/*
 * Resets a record to its free state and decides whether a received change supersedes it.
 */
#include "slx/scan/ChangeTracker.h"

#include "slx/scan/NetworkChange.h"

void ChangeTracker::clear() {
    changeId = -1;
    version = 0;
    notified = false;
    announcementState = noAnnouncement;
    engineeringStartTime = DateTime();
    scanTime = DateTime();
    changeType = messageOnly;
    message.clear();
    messageId = 0;
    networkId = NONE;
    invariantPresent = false;
    tsid = NONE;
    onid = NONE;
    languagePriority = 0;
}

bool ChangeTracker::newer(const NetworkChange& change) const {
    // With 252 stored, version 3 counts as newer through the wrap test, while version 10 does not.
    return (change.version() != version && change.version() > version) || (change.version() < 6 && version > 250);
}
