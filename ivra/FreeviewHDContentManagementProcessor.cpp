/*
 * Turns service starts and cache changes into HDCP and AACS settings. A start on the own tuner
 * stores the service's ids, and a cache change counts only if it matches them; both then run
 * process(), which looks the flags up and passes a state to applyState(). process() and
 * applyState() expect m_mutex to be held by the caller. initialise() has to come first, since it
 * obtains the protector clients.
 */
#include "ivra/FreeviewHDContentManagementProcessor.h"

#include "ivra/AnyFTAContentManagementCache.h"
#include "ivra/publishers/AnyServiceStatusPublisher.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/selection/AnyContentProtectorAACS.h"
#include "slx/selection/AnyContentProtectorHDCP.h"
#include "slx/servicelist/AnyServiceLookupProvider.h"

FreeviewHDContentManagementProcessor::FreeviewHDContentManagementProcessor(AnyServiceStatusPublisher& publisher, AnyContentProtectorHDCP& hdcp,
                                                                           AnyContentProtectorAACS& aacs, AnyFTAContentManagementCache& cache,
                                                                           AnyServiceLookupProvider& services, unsigned tuner)
    : m_publisher(publisher),
      m_hdcp(hdcp),
      m_hdcpHandle(nullptr),
      m_aacs(aacs),
      m_aacsHandle(nullptr),
      m_cache(cache),
      m_hdcpDefault(true),
      m_state(NO_DATA),
      m_services(services),
      m_tuner(tuner),
      m_serviceHandle(-1),
      m_serviceId(0),
      m_networkId(NO_ID),
      m_originalNetworkId(NO_ID),
      m_transportStreamId(NO_ID),
      m_listening(false) {}

FreeviewHDContentManagementProcessor::~FreeviewHDContentManagementProcessor() {
    // Done before m_mutex is taken: the cache holds its observer mutex while a notification waits
    // for m_mutex, so detaching with m_mutex held could deadlock. After detach() no cache callback
    // is running, and the handles can be freed.
    if (m_listening) {
        m_publisher.deregisterListener(this);
        m_cache.detach(this);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_hdcpHandle != nullptr) m_hdcp.freeClient(m_hdcpHandle);
    if (m_aacsHandle != nullptr) m_aacs.freeClient(m_aacsHandle);
}

bool FreeviewHDContentManagementProcessor::initialise() {
    m_publisher.registerListener(this);
    m_cache.attach(this);
    m_listening = true;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hdcpHandle = m_hdcp.newClient();
    m_aacsHandle = m_aacs.newClient();
    if (m_hdcpHandle == nullptr || m_aacsHandle == nullptr) return false;
    // Forced, because the constructor already set NO_DATA and an unforced call would return
    // without setting the protectors.
    applyState(NO_DATA, true);
    return true;
}

FreeviewHDContentManagementProcessor::State FreeviewHDContentManagementProcessor::state() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

void FreeviewHDContentManagementProcessor::serviceStatus(int serviceHandle, int, int tuner, DecoderSet, IVRAServiceStatus status) {
    // The sign is tested before the cast, which would turn -1 into a huge tuner number. Other
    // statuses leave the current protection in place.
    if (tuner < 0 || static_cast<unsigned>(tuner) != m_tuner || status != IVRA_SERVICE_STARTED) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serviceHandle = serviceHandle;
    DIRU_DVBService service;
    if (m_services.lookupServiceInformation(serviceHandle, service)) {
        m_networkId = static_cast<unsigned>(service.networkId);
        m_originalNetworkId = static_cast<unsigned>(service.originalNetworkId);
        m_transportStreamId = static_cast<unsigned>(service.transportStreamId);
        m_serviceId = static_cast<unsigned>(service.serviceId);
    } else {
        // No ids: nothing found for them, state 0.
        m_networkId = m_originalNetworkId = m_transportStreamId = NO_ID;
        // NO_ID is 0x1FFFF, above the 16-bit range of DVB ids, so it cannot equal a broadcast one.
        m_serviceId = NO_ID;
    }
    process();
}

void FreeviewHDContentManagementProcessor::setHDCPDefaultBehaviour(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hdcpDefault = on;
    // Forced because the state itself has not changed; the new default shows only in NO_DATA and
    // DO_NOT_SCRAMBLE.
    applyState(m_state, true);
}

void FreeviewHDContentManagementProcessor::eventCacheChanged(int serviceHandle) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (serviceHandle == m_serviceHandle) process();
}

void FreeviewHDContentManagementProcessor::serviceCacheChanged(unsigned serviceId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (serviceId == m_serviceId) process();
}

void FreeviewHDContentManagementProcessor::transportStreamCacheChanged(unsigned networkId, unsigned originalNetworkId, unsigned transportStreamId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (networkId == m_networkId && originalNetworkId == m_originalNetworkId && transportStreamId == m_transportStreamId) process();
}

void FreeviewHDContentManagementProcessor::networkCacheChanged(unsigned networkId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (networkId == m_networkId) process();
}

FreeviewHDContentManagementProcessor::State FreeviewHDContentManagementProcessor::analyseFTAData(const FTAContentManagementData& data) {
    // Tested first, so it outranks the other flag: with both set the result is
    // REMOTE_ACCESS_CONTROLLED, not DO_NOT_SCRAMBLE.
    if (data.controlRemoteAccessOverInternet()) return REMOTE_ACCESS_CONTROLLED;
    if (data.doNotScramble()) return DO_NOT_SCRAMBLE;
    return UNRESTRICTED;
}

void FreeviewHDContentManagementProcessor::process() {
    FTAContentManagementData data;
    State state = NO_DATA;
    if (m_serviceId != NO_ID && m_cache.findFTAContentManagementData(m_networkId, m_originalNetworkId, m_transportStreamId, m_serviceId, data)) {
        state = analyseFTAData(data);
    }
    // Not forced, so a repeated table that leads to the same state causes no protector calls.
    applyState(state, false);
}

void FreeviewHDContentManagementProcessor::applyState(State state, bool force) {
    if (state == m_state && !force) return;
    m_state = state;
    // Static, so the addresses handed to the protector stay valid after this method returns.
    static const ZAZ_AACSSettings kUnrestricted = {{0, 0, 0, 0, 0, 0}};
    static const ZAZ_AACSSettings kRemoteAccess = {{2, 1, 0, 0, 0, 0}};
    switch (state) {
    case UNRESTRICTED:
        m_hdcp.enableHDCP(m_hdcpHandle, true);
        m_aacs.setAACSprotection(m_aacsHandle, &kUnrestricted);
        break;
    case REMOTE_ACCESS_CONTROLLED:
        m_hdcp.enableHDCP(m_hdcpHandle, true);
        m_aacs.setAACSprotection(m_aacsHandle, &kRemoteAccess);
        break;
    // Takes NO_DATA and DO_NOT_SCRAMBLE. The null pointer means no AACS settings, which differs
    // from the all-zero settings of UNRESTRICTED.
    default:
        m_hdcp.enableHDCP(m_hdcpHandle, m_hdcpDefault);
        m_aacs.setAACSprotection(m_aacsHandle, nullptr);
        break;
    }
}
