#include "slx/dsmcc/QuoltDsmcc.h"

#include "slx/dsmcc/AnyDiruHost.h"
#include "slx/dsmcc/AnyDsmccMhegHost.h"
#include "slx/dsmcc/Carousel.h"
#include "slx/dsmcc/DsmccMessageTypes.h"
#include "slx/dsmcc/DsmccPmtChangeClient.h"
#include "slx/dsmcc/DsmccSectionConsumer.h"
#include "slx/dsmcc/DsmccSession.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include "slx/dsmcc/SectionBufferManager.h"
#include "utilities/QuoltTracer.h"
#include "utilities/StepClock.h"

#include <new>

static QuoltTracer s_tracer("dsmcc", false);

namespace {
std::atomic<QuoltDsmcc*> s_instance{nullptr};
}

QuoltDsmcc::QuoltDsmcc(AnyDiruHost& host, AnyDsmccMhegHost& mheg, bool usesMhegFileSystem)
    : m_host(host), m_mheg(mheg), m_usesMhegFileSystem(usesMhegFileSystem), m_cache(host.dsmccMaximumCacheSize()) {}

QuoltDsmcc::~QuoltDsmcc() {
    terminate();
    m_serviceSession = nullptr;
    m_sessions.clear();
    m_cache.attach(nullptr);
}

QuoltDsmcc* QuoltDsmcc::instance() { return s_instance.load(); }

bool QuoltDsmcc::initialise() {
    if (m_initialised) return false;
    if (!m_mainMutex.initialise() || !m_serviceChangeMutex.initialise() || !m_changeDone.initialise(0)) return false;
    m_buffers.reset(new (std::nothrow) SectionBufferManager(m_host));
    if (!m_buffers || !m_buffers->initialise()) return false;
    m_cache.Reset();
    QuoltDsmcc* none = nullptr;
    if (!s_instance.compare_exchange_strong(none, this)) return false;
    if (!m_sectionQueue.initialise(int(m_buffers->numberOfBuffers()) + kOwnSectionMessages) ||
        !m_controlQueue.initialise(kControlQueueSize) || !m_thread.initialise(this, 0x8000, 0, "DSMCC")) {
        s_instance.store(nullptr);
        return false;
    }
    m_initialised = true;
    return true;
}

void QuoltDsmcc::terminate() {
    if (m_thread.isStarted()) {
        ZIDAD_Message message{{kTerminate, 0, 0}};
        m_controlQueue.sendMessage(message, 100);
        m_thread.terminate();
    }
    QuoltDsmcc* self = this;
    s_instance.compare_exchange_strong(self, nullptr);
}

void QuoltDsmcc::threadMain() {
    m_running = true;
    dsmccMessageLoop();
    m_running = false;
}

void QuoltDsmcc::dsmccMessageLoop() {
    for (;;) {
        ZIDAD_Message message;
        bool got = m_controlQueue.receiveMessage(message, 0) || m_sectionQueue.receiveMessage(message, 10);
        if (!got) {
            if (++m_idleCount >= kHousekeepingIdleWaits) {
                doHouseKeeping();
                m_idleCount = 0;
                m_messageCount = 0;
            }
            continue;
        }
        bool goOn = handle(message);
        if (++m_messageCount >= kHousekeepingMessages) {
            doHouseKeeping();
            m_messageCount = 0;
        }
        if (!goOn) break;
    }
    {
        ZidadMutexLock lock(m_mainMutex);
        for (auto& s : m_sessions) s.second->deactivate();
    }
    flushDsmccQueue(100);
}

bool QuoltDsmcc::handle(const ZIDAD_Message& message) {
    switch (message.word[0]) {
        case kTerminate:
            return false;
        case kDsmccSectionArrived:
            DsmccSectionConsumer::deliver(message);
            break;
        case kDsmccDestroySectionConsumer:
            destroyConsumer(message);
            break;
        case kDsmccPmtUpdate:
        case kDsmccPmtRemoved:
            DsmccPmtChangeClient::deliver(message);
            break;
        case kServiceChanging:
            serviceChangingMessageReceived(reinterpret_cast<ServiceChangingMessage*>(message.word[1]));
            break;
        case kResumeFiltering:
            resumeFilteringReceived(int(message.word[1]));
            break;
        default:
            break;
    }
    return true;
}

void QuoltDsmcc::discard(const ZIDAD_Message& message) {
    switch (message.word[0]) {
        case kDsmccSectionArrived:
            DsmccSectionConsumer::discard(message);
            break;
        case kDsmccDestroySectionConsumer:
            destroyConsumer(message);
            break;
        case kDsmccPmtUpdate:
            DsmccPmtChangeClient::discard(message);
            break;
        case kServiceChanging:
            delete reinterpret_cast<ServiceChangingMessage*>(message.word[1]);
            break;
        default:
            break;
    }
}

void QuoltDsmcc::destroyConsumer(const ZIDAD_Message& message) {
    reinterpret_cast<DsmccTransportStream*>(message.word[1])
        ->destroySectionConsumer(reinterpret_cast<DsmccSectionConsumer*>(message.word[2]), false);
}

void QuoltDsmcc::flushDsmccQueue(int waitMs) {
    ZIDAD_Message message;
    while (m_sectionQueue.receiveMessage(message, waitMs)) discard(message);
    while (m_controlQueue.receiveMessage(message, waitMs)) discard(message);
}

DsmccSession* QuoltDsmcc::sessionOf(int sourceId) {
    auto it = m_sessions.find(sourceId);
    return it == m_sessions.end() ? nullptr : it->second.get();
}

void QuoltDsmcc::serviceChanging(int sourceId, int serviceIndex, const DsmccCarouselSelectionOptions* options,
                                 bool forProfileChange) {
    DsmccCarouselSelectionOptions copy = options ? *options : m_defaultOptions;
    ZidadMutexLock changeLock(m_serviceChangeMutex);
    m_serviceChanging = true;
    suspendFiltering(sourceId);
    {
        ZidadMutexLock lock(m_mainMutex);
        if (m_serviceSession) {
            m_serviceSession->transportStream().deregisterPmtObserver();
            if (m_serviceSession->carousel().isMounted())
                copy.setCurrentCarouselId(m_serviceSession->carousel().getCarouselId());
        }
    }
    if (!copy.keepApplicationRunning()) mhegTerminateApplication(!forProfileChange, false);
    flushDsmccQueue(0);
    ServiceChangingMessage* record = new (std::nothrow) ServiceChangingMessage{sourceId, serviceIndex, copy};
    ZIDAD_Message message{{kServiceChanging, reinterpret_cast<uintptr_t>(record), 0}};
    if (record && m_controlQueue.sendMessage(message, 0)) {
        m_changeDone.wait();
        resumeFiltering(sourceId);
    } else {
        // A change that could not be posted must not leave the flag set: it would block every
        // later profile reset.
        delete record;
        trace_output(&s_tracer, 4, 1, 0, trace_string("service change to %d not posted\n", serviceIndex));
    }
    m_serviceChanging = false;
}

void QuoltDsmcc::serviceChangingMessageReceived(ServiceChangingMessage* message) {
    if (!message) return;
    {
        ZidadMutexLock lock(m_mainMutex);
        if (m_serviceSession) {
            m_serviceSession->configure(message->options);
            m_serviceSession->deactivate();
            m_cache.Reset();
            m_serviceSession = nullptr;
        }
        DsmccSession* session = sessionOf(message->sourceId);
        if (!session) {
            std::unique_ptr<DsmccSession> made(
                new (std::nothrow) DsmccSession(message->sourceId, m_host, *this, *m_buffers, m_sectionQueue));
            if (made && made->initialise()) {
                session = made.get();
                m_sessions[message->sourceId] = std::move(made);
            }
        }
        if (session) {
            m_serviceSession = session;
            session->configure(message->options);
            session->setCurrentServiceIndex(message->serviceIndex);
            DIRU_DVBService service{-1, -1, -1, -1};
            if (!m_host.siGetDVBService(message->serviceIndex, service)) service = DIRU_DVBService{-1, -1, -1, -1};
            session->setCurrentDvbService(service);
        }
    }
    if (m_serviceSession) m_serviceSession->transportStream().registerPmtObserver();
    delete message;
    m_changeDone.signal();
}

int QuoltDsmcc::suspendFiltering(int sourceId) {
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = sessionOf(sourceId);
    return session ? session->suspendFiltering() : 0;
}

bool QuoltDsmcc::isFilteringSuspended(int sourceId) {
    ZidadMutexLock lock(m_mainMutex);
    DsmccSession* session = sessionOf(sourceId);
    return session && session->transportStream().isFilteringSuspended();
}

int QuoltDsmcc::resumeFiltering(int sourceId) {
    ZIDAD_Message message{{kResumeFiltering, uintptr_t(unsigned(sourceId)), 0}};
    return m_controlQueue.sendMessage(message, 0) ? 1 : 0;
}

void QuoltDsmcc::resumeFilteringReceived(int sourceId) {
    DsmccSession* session = nullptr;
    {
        ZidadMutexLock lock(m_mainMutex);
        session = sessionOf(sourceId);
    }
    if (session) session->resumeFiltering();
}

void QuoltDsmcc::searchForMhegBootApp(const char*) {
    ZidadMutexLock lock(m_mainMutex);
    if (!m_serviceSession) return;
    m_serviceSession->configure(DsmccCarouselSelectionOptions(DsmccCarouselSelectionOptions::kUkMheg, 0, false, false, 0));
    m_serviceSession->searchForMhegBootApp();
}

bool QuoltDsmcc::getNetworkBootInfo(unsigned& length, unsigned char*& data) {
    ZidadMutexLock lock(m_mainMutex);
    return m_serviceSession && m_serviceSession->getNetworkBootInfo(length, data);
}

bool QuoltDsmcc::getMhegBootPid(unsigned& pid) {
    ZidadMutexLock lock(m_mainMutex);
    return m_serviceSession && m_serviceSession->transportStream().getBootPid(pid);
}

void QuoltDsmcc::useDsmccForMhegFileSystem(bool value) {
    if (m_usesMhegFileSystem.exchange(value) != value) resetForProfileChange();
}

void QuoltDsmcc::resetForProfileChange() {
    int source = -1, index = -1;
    {
        ZidadMutexLock lock(m_mainMutex);
        if (!m_serviceSession || m_serviceChanging) return;
        source = m_serviceSession->sourceId();
        index = m_serviceSession->currentServiceIndex();
    }
    serviceChanging(source, index, &m_defaultOptions, true);
}

void QuoltDsmcc::doHouseKeeping() {
    m_housekeepingRuns.fetch_add(1);
    ZidadMutexLock lock(m_mainMutex);
    ZIDAD_Time_t now = StepClock::instance().now();
    for (auto& s : m_sessions)
        if (s.second.get() == m_serviceSession && s.second->anyHouseKeepingNeeded(now)) s.second->doHouseKeeping(now);
}

void QuoltDsmcc::visitCache(DSMCC_Visitor& visitor) {
    for (auto& s : m_sessions) s.second->transportStream().visitCache(visitor);
}

void QuoltDsmcc::setCarouselToTargetedMode() {
    for (auto& s : m_sessions)
        if (s.second.get() == m_serviceSession) s.second->carousel().setToTargetedMode();
}

bool QuoltDsmcc::mhegEnabled() const { return m_mheg.mhegEnabled(); }

bool QuoltDsmcc::targetSpecificModules() const { return m_host.dsmccTargetSpecificModules() != 0; }

void QuoltDsmcc::mhegTerminateApplication(bool flag1, bool flag2) { m_mheg.terminateApplication(flag1, flag2); }

void QuoltDsmcc::mhegNetworkBootInfo(int action) { m_mheg.networkBootInfo(action); }

void QuoltDsmcc::mhegSendBootAppAvailabilityMessage(const char* source, const char* path, int serviceIndex) {
    m_mheg.bootApplicationAvailable(source, path, serviceIndex);
}

void QuoltDsmcc::mhegSendNotifyMhegAvailable(int value) {
    m_mheg.notifyMhegAvailable(value);
    m_availability.report(value);
}

void QuoltDsmcc::mhegGotDataService(int serviceIndex) { m_mheg.gotDataService(serviceIndex); }

void QuoltDsmcc::mhegNonDestructiveTuneOK() { m_mheg.nonDestructiveTuneOK(); }
