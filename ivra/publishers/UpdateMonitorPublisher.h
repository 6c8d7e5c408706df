// UpdateMonitorPublisher: software update announcements. The control task has two: the over-air
// one raises updateMonitor, the web one webUpdateMonitor.
#ifndef IVRA_PUBLISHERS_UPDATEMONITORPUBLISHER_H
#define IVRA_PUBLISHERS_UPDATEMONITORPUBLISHER_H

#include "ivra/publishers/AnyUpdateMonitorPublisher.h"
#include "ivra/publishers/AnyUpdateMonitorListener.h"
#include "ivra/publishers/PublisherOf.h"

class UpdateMonitorPublisher : public PublisherOf<AnyUpdateMonitorPublisher, AnyUpdateMonitorListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void updateMonitor(UpdateType type, const IVRASoftwareUpdateIdentifiers& identifiers, const RFChannelDetails& channel, IVRASoftwareUpdateDownloadType downloadType, const VectorOfIVRASoftwareUpdateMessageText& texts, const VectorOfIVRASoftwareUpdateSchedule& schedules, const IVRASoftwareUpdateProprietaryData& proprietaryData, unsigned int updatePid, unsigned int updateProgramNumber, bool hasUserValue, unsigned int userValue);
    void webUpdateMonitor(UpdateType type, const IVRASoftwareUpdateIdentifiers& identifiers, IVRASoftwareUpdateDownloadType downloadType, const VectorOfIVRASoftwareUpdateMessageText& texts);
};

#endif
