#include "slx/acquisition/RCTHub.h"

#include "slx/acquisition/AnyChannelLookup.h"
#include "slx/acquisition/AnyRCTClient.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/HubMessaging.h"
#include "slx/acquisition/PidUpdateMessage.h"
#include "slx/acquisition/SectionMessage.h"
#include "slx/tables/RawSection.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltTracer.h"
#include "utilities/TerminateMessage.h"

#include <cstdio>

namespace {

QuoltTracer s_tracer("slx/rcthub", false);

class UpdateRCTClientMessage : public AnyMessage {
public:
    static constexpr int MessageType = 0x800;
    explicit UpdateRCTClientMessage(AnyRCTClient& client) : m_client(client) {}
    int type() const override { return MessageType; }
    AnyRCTClient& client() const { return m_client; }

private:
    AnyRCTClient& m_client;
};

}  // namespace

// A table is kept per service id; a new version or a new last section number starts a new table.
struct RCTHub::RCTPolicy {
    static bool sameKey(const RCTEntry& e, const RawSection& s) { return !e.rct.isNull() && e.rct->serviceId() == RCT::serviceId(s); }
    static bool keep(const RCTEntry& e, const RawSection& s) {
        return e.rct->version() == s.version() && e.rct->lastSectionNo() == s.lastSectionNo();
    }
    static void start(RCTEntry& e, const TransportStreamAddress& address, const RawSection& s) {
        e.address = address;
        e.rct = CountedPointerOfRCT(new (quolt::neverFail) RCT(s.pid(), RCT::serviceId(s), RCT::ignoreServiceId(s)));
    }
    static Subtable* table(const RCTEntry& e) { return e.rct.get(); }
    static bool replaces(const RCTEntry& published, const RCTEntry& assembled) {
        return published.rct->version() != assembled.rct->version();
    }
    static void expire(RCTEntry&) {}
    static void setValidating(RCTEntry& e, bool validating) { e.validating = validating; }
};

RCTHub::RCTHub(int tunerIndex, AnyFilterBank& bank)
    : m_tunerIndex(tunerIndex),
      m_pid(NO_PID),
      m_pool(bank, m_queue, "RCTHub", SECTION_BUFFER_SIZE, SECTION_BUFFERS),
      m_tables(new (quolt::neverFail) RCTables()),
      m_serviceList(nullptr),
      m_threadStarted(false) {
    m_name[0] = '\0';
}

RCTHub::~RCTHub() {
    if (m_threadStarted) {
        while (!terminateThread()) ZIDAD_Sleep(TERMINATE_RETRY_MS);
        waitForThreadExit();
    }
    m_queue.flush();
    delete m_tables;
}

bool RCTHub::initialise(const AnyChannelLookup& serviceList) {
    m_serviceList = &serviceList;
    std::snprintf(m_name, sizeof m_name, "%s%d", "RCTHub", m_tunerIndex);
    if (!m_mutex.initialise()) return false;
    if (!m_queue.initialise(QUEUE_SIZE)) return false;
    if (!m_pool.initialise(m_name)) return false;
    m_threadStarted = run(m_name, THREAD_PRIORITY, THREAD_STACK);
    return m_threadStarted;
}

bool RCTHub::terminateThread() { return hubmessaging::postOrDrop(m_queue, new (quolt::neverFail) TerminateMessage()); }

// --- clients ----------------------------------------------------------------------------------

void RCTHub::registerForUpdates(AnyRCTClient& client) {
    {
        ZidadMutexLock lock(m_mutex);
        if (!m_clients.add(&client)) return;
    }
    hubmessaging::postUntilAccepted(m_queue, new (quolt::neverFail) UpdateRCTClientMessage(client), POST_RETRY_MS);
}

void RCTHub::deregisterFromUpdates(AnyRCTClient& client) {
    ZidadMutexLock lock(m_mutex);
    m_clients.remove(&client);
}

void RCTHub::serviceIdUpdated(unsigned serviceId) {
    ZidadMutexLock lock(m_mutex);
    m_clients.forEach([&](AnyRCTClient& client) { client.updateServiceId(serviceId); });
}

bool RCTHub::getRCTs(unsigned serviceId, ArrayOfRCTEntry& entries) const {
    entries.clear();
    ZidadMutexLock lock(m_mutex);
    for (const RCTEntry& e : m_tables->published()) {
        if (e.rct->ignoreServiceId() || e.rct->serviceId() == serviceId) entries.push_back(e);
    }
    return !entries.empty();
}

bool RCTHub::isRCTCacheUpdateComplete(unsigned now) {
    ZidadMutexLock lock(m_mutex);
    return m_timestamp.isOlderThan(UPDATE_MS, now);
}

void RCTHub::forceRCTCacheValidation(unsigned serviceId) {
    ZidadMutexLock lock(m_mutex);
    for (RCTEntry& e : m_tables->published()) {
        if (serviceId == 0 || e.rct->serviceId() == serviceId) e.validating = true;
    }
}

void RCTHub::pidUpdated(unsigned pid, freesat::LinkageType type) {
    hubmessaging::postOrDrop(m_queue, new (quolt::neverFail) PidUpdateMessage(pid, type));
}

// --- tuner ------------------------------------------------------------------------------------

void RCTHub::tuneStarted(const TransportStreamAddress& address, AnyTuner&) {
    if (address.getNetworkType() != NETWORK_ANALOGUE) return;
    m_pool.cancelFilter(-1, -1, -1);
    m_pool.suspend();
}

void RCTHub::lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8&, AnyTuner& tuner) {
    ZidadMutexLock lock(m_mutex);
    if (static_cast<int>(tuner.tunerId()) != m_tunerIndex) return;
    m_pool.resume();
    if (!m_currentAddress.isValid() || m_currentAddress != address) {
        updateRCTFilters();
        m_tables->clear();
        m_currentAddress = address;
        m_timestamp.setToNow();
    }
    int channel = -1;
    unsigned nid = 0, onid = 0, tsid = 0;
    bool known = m_serviceList != nullptr && m_serviceList->lookupChannel(address, channel) &&
                 m_serviceList->lookupChannel(channel, nid, onid, tsid);
    m_clients.forEach([&](AnyRCTClient& client) {
        if (known) {
            client.updateOnid(onid);
        } else {
            client.updateBadOnid();
        }
    });
}

void RCTHub::lostLock(const TransportStreamAddress&, AnyTuner&) {
    ZidadMutexLock lock(m_mutex);
    m_pool.cancelFilter(-1, -1, -1);
    m_pool.suspend();
    m_currentAddress = TransportStreamAddress();
    m_clients.forEach([&](AnyRCTClient& client) { client.updateBadOnid(); });
}

// --- the hub thread ---------------------------------------------------------------------------

void RCTHub::updateRCTFilters() {
    m_pool.cancelFilter(-1, -1, -1);
    unsigned pid = m_pid.load();
    if (pid != NO_PID) m_pool.setupFilter(static_cast<int>(pid), -1, -1, -1);
}

void RCTHub::rctCallback(const RawSection& section) {
    bool changed = false;
    RCTEntry* entry = m_tables->insertSection(m_currentAddress, section, changed);
    if (entry == nullptr || !entry->rct->isComplete()) return;
    CountedPointerOfRCT rct = entry->rct;
    if (changed) {
        m_clients.forEach([&](AnyRCTClient& client) { client.update(rct, section.version()); });
    } else if (entry->validating) {
        entry->validating = false;
        m_clients.forEach([&](AnyRCTClient& client) { client.valid(rct); });
    }
}

void RCTHub::offerRCTs(AnyRCTClient* client) {
    ZidadMutexLock lock(m_mutex);
    for (const RCTEntry& e : m_tables->published()) {
        if (m_clients.holds(client) && e.rct->isComplete()) client->update(e.rct, e.rct->version());
    }
}

void RCTHub::maintainTimestamps() {
    unsigned now = ZIDAD_Time();
    ZidadMutexLock lock(m_mutex);
    for (RCTEntry& e : m_tables->published()) e.rct->maintainTimestamps(UPDATE_MS, now);
    m_timestamp.maintain(STAMP_CLEAR_MS, now);
}

void RCTHub::threadMain() {
    Timestamp lastSection = Timestamp::now();
    for (;;) {
        AnyMessage* message = hubmessaging::receiveWatchingSilence(m_queue, RECEIVE_WAIT_MS, lastSection, SILENCE_MS, [this] {
            if (m_pid.load() == NO_PID) return;
            ZidadMutexLock lock(m_mutex);
            updateRCTFilters();
        });
        maintainTimestamps();
        if (message == nullptr) continue;
        bool terminate = false;
        switch (message->type()) {
            case SectionMessage::MessageType: {
                SectionMessage* section = static_cast<SectionMessage*>(message);
                RawSection raw(section->pid(), section->data());
                if (m_pool.isCurrent(*section) && RCT::validRCTSection(raw, m_pid.load())) {
                    ZidadMutexLock lock(m_mutex);
                    rctCallback(raw);
                }
                hubmessaging::release(*section);
                break;
            }
            case PidUpdateMessage::MessageType: {
                unsigned pid = static_cast<PidUpdateMessage*>(message)->pid();
                ZidadMutexLock lock(m_mutex);
                if (pid != m_pid.load()) {
                    m_pid = pid;
                    updateRCTFilters();
                    m_tables->clear();
                    m_timestamp.setToNow();
                }
                break;
            }
            case UpdateRCTClientMessage::MessageType:
                offerRCTs(&static_cast<UpdateRCTClientMessage*>(message)->client());
                break;
            case TerminateMessage::MessageType:
                terminate = true;
                break;
            default:
                break;
        }
        delete message;
        if (terminate) break;
    }
    m_pool.cancelFilter(-1, -1, -1);
    hubmessaging::drain(m_queue);
}
