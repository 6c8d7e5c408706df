/*
 * Forwards the AIT hub's requests to the HBB_DVB functions. The hub pointer or the section manager
 * travels along as the user data of the callbacks. Status listeners are set and removed as a pair,
 * and a filter runs from requestFilter, whose result is its handle, to cancelFilter.
 */
#include "hbb/HbbDvbAitBroadcast.h"

#include "ait_hub/AitHub.h"
#include "ait_hub/SectionManager.h"
#include "hbb_src/HbbDvb.h"

namespace {

// Adapts the callback, which takes an int size, to the unsigned size of the filter request's
// requestBuffer.
unsigned char* lendBuffer(void* manager, unsigned size) { return HBB_DVB_requestBufferCallback(manager, int(size)); }

}  // namespace

bool HbbDvbAitBroadcast::registerStatusListeners(void* hub) {
    if (!HBB_DVB_RegisterToChannelChangeStatus(&AitChannelChangeCallback, hub)) return false;
    if (!HBB_DVB_RegisterToTunerStatus(&TunerStatusCallback, hub)) {
        // Undoes the first registration, so that a false result leaves no listener behind with the
        // hub's pointer.
        HBB_DVB_DeregisterFromChannelChangeStatus(&AitChannelChangeCallback, hub);
        return false;
    }
    // A hub started while a service runs hears of it as of a change that has just ended.
    const int current = HBB_DVB_GetCurrentChannel();
    if (current != -1) AitChannelChangeCallback(current, 0, HBB_DVB_CHANNEL_RUNNING, hub);
    return true;
}

void HbbDvbAitBroadcast::deregisterStatusListeners(void* hub) {
    HBB_DVB_DeregisterFromChannelChangeStatus(&AitChannelChangeCallback, hub);
    HBB_DVB_DeregisterFromTunerStatus(&TunerStatusCallback, hub);
}

int HbbDvbAitBroadcast::serviceIdOf(int channelId) { return HBB_DVB_GetSidByID(channelId); }

bool HbbDvbAitBroadcast::registerForAllPmts(int tunerIndex, void* hub) {
    return HBB_DVB_RegisterForAllPMTs(tunerIndex, &PMTChangedCallback, hub);
}

void HbbDvbAitBroadcast::deregisterForAllPmts(int tunerIndex) {
    HBB_DVB_DeregisterForAllPMTs(tunerIndex, &PMTChangedCallback);
}

void* HbbDvbAitBroadcast::requestFilter(int tunerIndex, unsigned int pid, int tableId, int tableIdExtension,
                                        SectionManager& manager) {
    HBB_DVB_FilterRequest request;
    request.pid = pid;
    // A negative id means any: -1 gives tableIdAny 1 and tableId 0, while 116 gives 0 and 116. The
    // extension follows the same rule.
    request.tableIdAny = tableId < 0 ? 1 : 0;
    request.tableId = tableId < 0 ? 0 : unsigned(tableId);
    request.extensionAny = tableIdExtension < 0 ? 1 : 0;
    request.tableIdExtension = tableIdExtension < 0 ? 0 : unsigned(tableIdExtension);
    request.versionAny = 1;
    request.excludedVersion = 0;
    // The request carries the manager's address, so the manager must live until the filter is
    // cancelled.
    request.userData = &manager;
    request.requestBuffer = &lendBuffer;
    request.sectionReady = &HBB_DVB_sectionReadyCallback;
    request.releaseBuffer = &HBB_DVB_releaseBufferCallback;
    return HBB_DVB_RequestFilter(tunerIndex, &request);
}

void HbbDvbAitBroadcast::cancelFilter(void* handle) { HBB_DVB_CancelFilter(handle); }
