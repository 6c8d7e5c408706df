// The kinds of planned network change (the 4-bit change_type of the network change notify
// descriptor; 8 to 15 are major changes), with their trace names, and the announcement states of
// a tracked change.
#ifndef SLX_SCAN_NETWORKCHANGETYPE_H
#define SLX_SCAN_NETWORKCHANGETYPE_H

enum NetworkChangeType : int {
    messageOnly = 0,
    minorDefault = 1,
    minorMultiplexRemoved = 2,
    minorServiceChanges = 3,
    reservedMinorType1 = 4,
    reservedMinorType2 = 5,
    reservedMinorType3 = 6,
    reservedMinorType4 = 7,
    majorDefault = 8,
    majorFrequency = 9,
    majorCoverageChange = 10,
    majorMultiplexAdded = 11,
    reservedMajorType1 = 12,
    reservedMajorType2 = 13,
    reservedMajorType3 = 14,
    reservedMajorType4 = 15
};

enum AnnouncementState : int { noAnnouncement = 0, firstDetection = 1, twoDaysBefore = 2, oneHourBefore = 3, announcementCompleted = 4 };

inline bool isMajorNetworkChange(int type) { return type >= majorDefault && type <= reservedMajorType4; }

// "messageOnly" ... "reservedMajorType4"; "" outside 0 to 15.
const char* networkChangeTypeName(int type);

#endif
