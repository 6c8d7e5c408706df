#include "slx/selection/PrimerSupervisor.h"

#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/HubMessaging.h"
#include "slx/acquisition/PMTHub.h"
#include "slx/acquisition/PMTUpdateMessage.h"
#include "slx/acquisition/TransportStreamMessage.h"
#include "slx/av/AnySolvaneClient.h"
#include "slx/av/VideoComponentSelector.h"
#include "slx/av/VideoPrimerManager.h"
#include "slx/av/VideoStreamPmtParser.h"
#include "slx/av/VideoStreamStore.h"
#include "slx/servicelist/ServiceList.h"
#include "utilities/NeverFail.h"
#include "utilities/TerminateMessage.h"

#include <cstdio>

namespace {

std::mutex& pendingMutex() {
    static std::mutex mutex;
    return mutex;
}

int g_pending = 0;

}  // namespace

PrimerSupervisor::PrimerSupervisor(const ServiceList& services, ZAZ_DeviceSource source, AnyTuner& tuner, PMTHub& pmtHub,
                                   AnySolvaneClient& videoClient)
    : m_serviceList(services),
      m_source(source),
      m_tuner(tuner),
      m_pmtHub(pmtHub),
      m_primerManager(videoClient.getVideoPrimerManager()),
      m_state(CREATED),
      m_processRequested(false),
      m_attached(false) {}

PrimerSupervisor::~PrimerSupervisor() {
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        detachFromTuner();
    }
    m_pmtHub.deregisterFromPMTUpdates(*this);
    if (m_queue.isInitialised() && isRunning()) {
        while (!hubmessaging::postOrDrop(m_queue, new (quolt::neverFail) TerminateMessage())) Solvane::sleep(TERMINATE_RETRY_MS);
        waitForThreadExit();
    }
}

bool PrimerSupervisor::initialise() {
    if (!m_queue.initialise(QUEUE_SIZE)) return false;
    char name[32];
    std::snprintf(name, sizeof name, "PrimerSupervisor%d", static_cast<int>(m_source));
    if (!run(name, THREAD_PRIORITY, STACK_SIZE)) return false;
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_state = IDLE;
    return true;
}

PrimerSupervisor::State PrimerSupervisor::state() {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_state;
}

void PrimerSupervisor::clearPendingInstanceCount() {
    std::lock_guard<std::mutex> lock(pendingMutex());
    g_pending = 0;
}

void PrimerSupervisor::decrementPendingInstanceCount() {
    std::lock_guard<std::mutex> lock(pendingMutex());
    --g_pending;
}

int PrimerSupervisor::pendingInstanceCount() {
    std::lock_guard<std::mutex> lock(pendingMutex());
    return g_pending;
}

void PrimerSupervisor::detachFromTuner() {
    if (m_attached) m_tuner.detach(*this);
    m_attached = false;
}

void PrimerSupervisor::setServices(const VectorOfint& services, bool onCurrentTuner) {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    if (m_state == TUNING || m_state == AWAITING_PMT) {
        m_pmtHub.deregisterFromPMTUpdates(*this);
        detachFromTuner();
    }
    m_services = services;
    if (m_services.empty()) return;
    TransportStreamAddress address;
    {
        std::lock_guard<std::mutex> addressLock(m_addressMutex);
        if (!m_serviceList.lookup(m_services[0], m_multiplex)) return;
        address = m_multiplex;
    }
    if (onCurrentTuner) {
        m_state = PMT_AVAILABLE;
    } else {
        m_tuner.attach(*this);
        m_attached = true;
        if (!m_tuner.setCurrentTunerChannel(address, false)) return;
        m_state = TUNING;
    }
    std::lock_guard<std::mutex> pendingLock(pendingMutex());
    ++g_pending;
}

void PrimerSupervisor::process() {
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_services.empty()) return;
        if (m_state == TUNING || m_state == AWAITING_PMT) m_processRequested = true;
        post = m_state == PMT_AVAILABLE;
    }
    if (post) send(new (quolt::neverFail) ProcessMessage());
}

void PrimerSupervisor::send(AnyMessage* message) {
    if (!m_queue.send(message, true)) delete message;
}

void PrimerSupervisor::lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8&, AnyTuner&) {
    send(new (quolt::neverFail) TransportStreamMessage(TransportStreamMessage::LOCK_SUCCEEDED, address));
}

void PrimerSupervisor::lockFailed(const TransportStreamAddress& address, AnyTuner&) {
    send(new (quolt::neverFail) TransportStreamMessage(TransportStreamMessage::LOCK_FAILED, address));
}

void PrimerSupervisor::lostLock(const TransportStreamAddress& address, AnyTuner&) {
    send(new (quolt::neverFail) TransportStreamMessage(TransportStreamMessage::LOCK_LOST, address));
}

void PrimerSupervisor::update(const TransportStreamAddress& address, const CountedPointerOfPMT& pmt, int numPmtsInPat) {
    {
        std::lock_guard<std::mutex> lock(m_addressMutex);
        if (!(address == m_multiplex)) return;
    }
    send(new (quolt::neverFail) PMTUpdateMessage(pmt, numPmtsInPat));
}

void PrimerSupervisor::threadMain() {
    for (;;) {
        AnyMessage* message = m_queue.receive(-1);
        if (message == nullptr) continue;
        int type = message->type();
        if (type == TerminateMessage::MessageType) {
            delete message;
            return;
        }
        if (type == TransportStreamMessage::MessageType) handleTransportStream(*message);
        else if (type == PMTUpdateMessage::MessageType) handlePmt();
        else if (type == ProcessMessage::MessageType) handleProcess();
        delete message;
    }
}

void PrimerSupervisor::handleTransportStream(const AnyMessage& message) {
    const TransportStreamMessage& report = static_cast<const TransportStreamMessage&>(message);
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        TransportStreamAddress multiplex;
        {
            std::lock_guard<std::mutex> addressLock(m_addressMutex);
            multiplex = m_multiplex;
        }
        if (m_state != TUNING || !(report.address() == multiplex)) return;
        switch (report.status()) {
        case TransportStreamMessage::LOCK_FAILED:
            m_state = IDLE;
            decrementPendingInstanceCount();
            break;
        case TransportStreamMessage::LOCK_LOST:
            m_pmtHub.deregisterFromPMTUpdates(*this);
            m_state = IDLE;
            decrementPendingInstanceCount();
            break;
        case TransportStreamMessage::LOCK_SUCCEEDED: {
            DIRU_DVBService service;
            if (m_services.empty() || !m_serviceList.lookupServiceInformation(m_services[0], service)) {
                m_state = IDLE;
                decrementPendingInstanceCount();
                break;
            }
            unsigned programme = static_cast<unsigned>(service.serviceId);
            if (!m_pmtHub.getPMT(programme).isNull()) {
                m_state = PMT_AVAILABLE;
                post = m_processRequested;
                m_processRequested = false;
            } else {
                m_pmtHub.deregisterFromPMTUpdates(*this);
                m_pmtHub.registerForPMTUpdates(*this, programme, true);
                m_state = AWAITING_PMT;
            }
            break;
        }
        }
    }
    if (post) send(new (quolt::neverFail) ProcessMessage());
}

void PrimerSupervisor::handlePmt() {
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_state != AWAITING_PMT) return;
        m_state = PMT_AVAILABLE;
        post = m_processRequested;
        m_processRequested = false;
    }
    if (post) send(new (quolt::neverFail) ProcessMessage());
}

void PrimerSupervisor::handleProcess() {
    processVideoPrimers();
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_state = IDLE;
    detachFromTuner();
}

bool PrimerSupervisor::getVideoPidAndStreamType(const PMT& pmt, ZAZ_VideoPrimeParameters& parameters) {
    VideoStreamStore store;
    VideoStreamPmtParser(store).parse(pmt);
    VideoStreamStore::const_iterator chosen = VideoComponentSelector::select(store);
    if (chosen == store.end()) return false;
    parameters.pid = chosen->pid();
    parameters.streamType = mapISOVideoStreamTypeToZAZ(static_cast<ISO13818_1_StreamTypes>(chosen->streamType()));
    return true;
}

void PrimerSupervisor::processVideoPrimers() {
    std::vector<ZAZ_VideoPrimeParameters> requests;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (m_services.empty()) {
            decrementPendingInstanceCount();
            return;
        }
        // The PMT hub calls update() with its own lock held, which takes the address mutex: the
        // multiplex is copied out so that the hub is never asked while the address mutex is held.
        TransportStreamAddress multiplex;
        {
            std::lock_guard<std::mutex> addressLock(m_addressMutex);
            multiplex = m_multiplex;
        }
        for (unsigned i = 0; i < m_services.size(); ++i) {
            int handle = m_services[i];
            TransportStreamAddress address;
            if (!m_serviceList.lookup(handle, address) || !address.isValid() || !(address == multiplex)) continue;
            DIRU_DVBService service;
            if (!m_serviceList.lookupServiceInformation(handle, service)) continue;
            CountedPointerOfPMT pmt = m_pmtHub.getPMT(static_cast<unsigned>(service.serviceId));
            ZAZ_VideoPrimeParameters parameters = {m_source, 0x2000, 0};
            if (!pmt.isNull() && getVideoPidAndStreamType(*pmt.get(), parameters)) requests.push_back(parameters);
        }
        m_services.clear();
    }
    if (requests.empty() || m_primerManager == nullptr) {
        decrementPendingInstanceCount();
        return;
    }
    m_primerManager->registerVideos(requests.data(), static_cast<int>(requests.size()));
    std::lock_guard<std::mutex> lock(pendingMutex());
    if (--g_pending <= 0) {
        m_primerManager->start(VideoPrimerManager::STOP_UNWANTED);
        m_primerManager->clearRegisteredVideos();
    }
}
