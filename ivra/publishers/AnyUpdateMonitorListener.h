// AnyUpdateMonitorListener: what a listener of UpdateMonitorPublisher receives. Software update
// announcements. The control task has two: the over-air one raises updateMonitor, the web one
// webUpdateMonitor.
#ifndef IVRA_PUBLISHERS_ANYUPDATEMONITORLISTENER_H
#define IVRA_PUBLISHERS_ANYUPDATEMONITORLISTENER_H

#include "ivra/publishers/PublishedTypes.h"

class AnyUpdateMonitorListener {
public:
    virtual ~AnyUpdateMonitorListener() {}
    virtual void updateMonitor(UpdateType type, const IVRASoftwareUpdateIdentifiers& identifiers, const RFChannelDetails& channel, IVRASoftwareUpdateDownloadType downloadType, const VectorOfIVRASoftwareUpdateMessageText& texts, const VectorOfIVRASoftwareUpdateSchedule& schedules, const IVRASoftwareUpdateProprietaryData& proprietaryData, unsigned int updatePid, unsigned int updateProgramNumber, bool hasUserValue, unsigned int userValue) = 0;
    virtual void webUpdateMonitor(UpdateType type, const IVRASoftwareUpdateIdentifiers& identifiers, IVRASoftwareUpdateDownloadType downloadType, const VectorOfIVRASoftwareUpdateMessageText& texts) = 0;
};

#endif
