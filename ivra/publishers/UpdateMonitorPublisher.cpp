#include "ivra/publishers/UpdateMonitorPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/UpdateMonitorPublisher", false);

}  // namespace

void UpdateMonitorPublisher::updateMonitor(UpdateType type, const IVRASoftwareUpdateIdentifiers& identifiers, const RFChannelDetails& channel, IVRASoftwareUpdateDownloadType downloadType, const VectorOfIVRASoftwareUpdateMessageText& texts, const VectorOfIVRASoftwareUpdateSchedule& schedules, const IVRASoftwareUpdateProprietaryData& proprietaryData, unsigned int updatePid, unsigned int updateProgramNumber, bool hasUserValue, unsigned int userValue) {
    notify(&AnyUpdateMonitorListener::updateMonitor, type, identifiers, channel, downloadType, texts, schedules, proprietaryData, updatePid, updateProgramNumber, hasUserValue, userValue);
}

void UpdateMonitorPublisher::webUpdateMonitor(UpdateType type, const IVRASoftwareUpdateIdentifiers& identifiers, IVRASoftwareUpdateDownloadType downloadType, const VectorOfIVRASoftwareUpdateMessageText& texts) {
    notify(&AnyUpdateMonitorListener::webUpdateMonitor, type, identifiers, downloadType, texts);
}
