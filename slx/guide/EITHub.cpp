#include "slx/guide/EITHub.h"

#include "slx/acquisition/HubMessaging.h"
#include "slx/acquisition/PidUpdateMessage.h"
#include "slx/acquisition/SectionMessage.h"
#include "slx/core/TunerTypes.h"
#include "slx/guide/AnyEITCache.h"
#include "slx/guide/EITClearMessage.h"
#include "slx/guide/RawEITSection.h"
#include "utilities/NeverFail.h"
#include "utilities/TerminateMessage.h"

#include <new>

namespace {

std::atomic<int> s_threadDelayMs{0};

const unsigned LINKAGE_NONE = freesat::LINKAGE_TYPE_NONE;

// The bit of a section's table in an event mask.
EITHub::EventMask bitOf(unsigned tableId) {
    if (tableId == RawEITSection::PF_ACTUAL) return EITHub::PF_ACTUAL;
    if (tableId == RawEITSection::PF_OTHER) return EITHub::PF_OTHER;
    if (tableId >= RawEITSection::SCHEDULE_ACTUAL_FIRST && tableId < RawEITSection::SCHEDULE_OTHER_FIRST) return EITHub::SCHEDULE_ACTUAL;
    if (tableId >= RawEITSection::SCHEDULE_OTHER_FIRST && tableId <= RawEITSection::LAST_EIT_TABLE) return EITHub::SCHEDULE_OTHER;
    return 0;
}

}  // namespace

EITHub::EITHub(AnyFilterBank& tuner0Bank, AnyFilterBank* tuner1Bank, AnyEITCache& cache, AnyEITUsageRules* usageRules)
    : m_satellitePid1(NO_PID),
      m_satellitePid2(NO_PID),
      m_cache(cache),
      m_combinedMask(0),
      m_pool0(tuner0Bank, m_queue, "EITHub0", SECTION_BUFFER_SIZE, SECTION_BUFFERS),
      m_bankSelection(0),
      m_freeSatelliteMode(false),
      m_suspendedByUI(false),
      m_usageRules(usageRules),
      m_threadStarted(false) {
    for (Slot& slot : m_slots) slot = Slot{false, nullptr, 0};
    if (tuner1Bank != nullptr) {
        m_pool1.reset(new (quolt::neverFail) SectionFilterPool(*tuner1Bank, m_queue, "EITHub1", SECTION_BUFFER_SIZE, SECTION_BUFFERS));
    }
    m_mutex.initialise();
}

EITHub::~EITHub() {
    if (m_threadStarted) {
        while (!hubmessaging::postOrDrop(m_queue, new (quolt::neverFail) TerminateMessage())) ZIDAD_Sleep(TERMINATE_RETRY_MS);
        waitForThreadExit();
    }
    cancelEITFilters();
    hubmessaging::drain(m_queue);
    m_pool1.reset();
}

bool EITHub::initialise() {
    if (m_usageRules != nullptr) return false;
    bool ok = m_mutex.initialise() && m_queue.initialise(QUEUE_SIZE) && m_pool0.initialise("EITHub0");
    if (ok && m_pool1 != nullptr) ok = m_pool1->initialise("EITHub1");
    suspendPools();
    if (!ok) return false;
    m_threadStarted = run("EITHub", THREAD_PRIORITY, THREAD_STACK);
    return m_threadStarted;
}

// ---- clients ----

EITHub::EventMask EITHub::combinedMaskLocked() const {
    EventMask mask = 0;
    for (const Slot& slot : m_slots) {
        if (slot.inUse) mask |= slot.mask;
    }
    return mask;
}

EITHub::EventMask EITHub::combinedMask() const { return m_combinedMask.load(); }

void EITHub::registerForEventUpdates(Client& client, EventMask mask) {
    ZidadMutexLock lock(m_mutex);
    for (Slot& slot : m_slots) {
        if (slot.inUse && slot.client == &client) {
            checkAndUpdateEITFilters();
            return;
        }
        if (!slot.inUse) {
            slot = Slot{true, &client, mask};
            m_combinedMask = combinedMaskLocked();
            checkAndUpdateEITFilters();
            return;
        }
    }
}

void EITHub::deregisterFromEventUpdates(Client& client) {
    ZidadMutexLock lock(m_mutex);
    for (Slot& slot : m_slots) {
        if (!slot.inUse || slot.client != &client) continue;
        slot = Slot{false, nullptr, 0};
        m_combinedMask = combinedMaskLocked();
        checkAndUpdateEITFilters();
        return;
    }
}

// ---- filters ----

void EITHub::cancelEITFilters() {
    m_pool0.cancelFilter(-1, -1, -1);
    if (m_pool1 != nullptr) m_pool1->cancelFilter(-1, -1, -1);
}

void EITHub::cancelEITTunneledFilter(unsigned pid) {
    m_pool0.cancelFilter(static_cast<int>(pid), -1, -1);
    if (m_pool1 != nullptr) m_pool1->cancelFilter(static_cast<int>(pid), -1, -1);
}

void EITHub::suspendPools() {
    cancelEITFilters();
    m_pool0.suspend();
    if (m_pool1 != nullptr) m_pool1->suspend();
}

bool EITHub::updateEITFilters(EventMask mask, unsigned pid) {
    bool secondary = m_bankSelection.load() != 0 && m_pool1 != nullptr;
    SectionFilterPool* primary = secondary ? m_pool1.get() : &m_pool0;
    SectionFilterPool* other = secondary ? &m_pool0 : m_pool1.get();
    bool ok = true;
    if (mask == PF_ACTUAL) {
        ok = primary->setupFilter(static_cast<int>(pid), RawEITSection::PF_ACTUAL, -1, -1);
    } else if (mask == PF_OTHER) {
        ok = primary->setupFilter(static_cast<int>(pid), RawEITSection::PF_OTHER, -1, -1);
    } else if (mask != 0) {
        ok = primary->setupFilter(static_cast<int>(pid), -1, -1, -1);
    }
    if (ok && other != nullptr) ok = other->setupFilter(static_cast<int>(pid), -1, -1, -1);
    return ok;
}

bool EITHub::checkAndUpdateEITFilters() {
    cancelEITFilters();
    EventMask mask = m_combinedMask.load();
    if (!m_freeSatelliteMode.load()) return updateEITFilters(mask, EIT_PID);
    unsigned first = m_satellitePid1.load(), second = m_satellitePid2.load();
    bool ok = true;
    if (second != NO_PID) ok = updateEITFilters(mask, second) && ok;
    if (first != NO_PID) ok = updateEITFilters(mask, first) && ok;
    if (first == NO_PID && second == NO_PID) ok = updateEITFilters(mask, EIT_PID);
    return ok;
}

// ---- activity ----

void EITHub::suspendActivity() { suspendPools(); }

bool EITHub::suspendActivityByUI() {
    suspendActivity();
    m_suspendedByUI = true;
    return true;
}

void EITHub::resumeActivity() {
    if (m_suspendedByUI.load()) return;
    m_pool0.resume();
    if (m_pool1 != nullptr) m_pool1->resume();
    checkAndUpdateEITFilters();
}

void EITHub::resumeActivityByUI() {
    m_suspendedByUI = false;
    resumeActivity();
}

void EITHub::clearCache() {
    for (;;) {
        EITClearMessage* message = new (quolt::neverFail) EITClearMessage(EITClearMessage::ANY_NETWORK, 0);
        if (m_queue.send(message, false)) return;
        delete message;
        ZIDAD_Sleep(CLEAR_RETRY_MS);
    }
}

void EITHub::setFilterBankToUseForSectionAcquisition(int bank) {
    if (bank == m_bankSelection.load()) return;
    m_bankSelection = bank;
    checkAndUpdateEITFilters();
}

void EITHub::setEITThreadDelay(int ms) {
    s_threadDelayMs = ms;
    setPriority(ms != 0 ? DELAYED_THREAD_PRIORITY : THREAD_PRIORITY);
}

int EITHub::threadDelay() { return s_threadDelayMs.load(); }

void EITHub::tuneStarted(const TransportStreamAddress& address, AnyTuner&) {
    if (address.getNetworkType() == NETWORK_ANALOGUE) suspendPools();
}

void EITHub::lockSucceeded(const TransportStreamAddress&, const VectorRazidud_uint8&, AnyTuner&) { resumeActivity(); }

void EITHub::lostLock(const TransportStreamAddress&, AnyTuner&) { suspendPools(); }

// ---- PID locator ----

bool EITHub::hasLinkageType(freesat::LinkageType type) const { return m_freeSatelliteMode.load() && static_cast<unsigned>(type) <= 2; }

void EITHub::postPidUpdate(unsigned pid, unsigned linkageType) {
    hubmessaging::postOrDrop(m_queue, new (std::nothrow) PidUpdateMessage(pid, static_cast<freesat::LinkageType>(linkageType)));
}

void EITHub::pidUpdated(unsigned pid, freesat::LinkageType type) {
    if (m_freeSatelliteMode.load()) postPidUpdate(pid, type);
}

void EITHub::setFreeSatelliteModeEnabled(bool enabled) {
    m_freeSatelliteMode = enabled;
    if (enabled) {
        if (m_satellitePid1.load() != NO_PID) postPidUpdate(m_satellitePid1.load(), 1);
        if (m_satellitePid2.load() != NO_PID) postPidUpdate(m_satellitePid2.load(), 2);
    } else {
        postPidUpdate(EIT_PID, LINKAGE_NONE);
    }
}

void EITHub::handlePidUpdate(unsigned pid, unsigned linkageType) {
    if (m_freeSatelliteMode.load()) {
        std::atomic<unsigned>* slot = linkageType <= 1 ? &m_satellitePid1 : linkageType == 2 ? &m_satellitePid2 : nullptr;
        if (slot == nullptr || slot->load() == pid) return;
        *slot = pid;
        if (pid == NO_PID) return;
        ZidadMutexLock lock(m_mutex);
        cancelEITTunneledFilter(pid);
        updateEITFilters(m_combinedMask.load(), pid);
    } else if (linkageType == LINKAGE_NONE) {
        ZidadMutexLock lock(m_mutex);
        cancelEITFilters();
        updateEITFilters(m_combinedMask.load(), pid);
    }
}

// ---- the thread ----

bool EITHub::EITCallback(const RawEITSection& section, bool secondPool) {
    EventMask bit = bitOf(section.tid());
    if ((m_combinedMask.load() & bit) == 0) return false;
    EITEventTimeRange changed;
    if (!m_cache.update(section, changed, secondPool ? 1 : 0)) return false;
    for (const Slot& slot : m_slots) {
        if (slot.inUse && (slot.mask == 0 || (slot.mask & bit) != 0)) slot.client->update(section, changed);
    }
    return true;
}

bool EITHub::deliver(const RawEITSection& section, bool secondPool) {
    if (!section.isValid() || !section.crcCheckPasses()) return false;
    ZidadMutexLock lock(m_mutex);
    return EITCallback(section, secondPool);
}

// A section is taken from the EIT PID (or a satellite platform's) when the filters that
// delivered it still run; one whose CRC fails is dropped before the cache.
void EITHub::handleSection(AnyMessage* message) {
    SectionMessage* section = static_cast<SectionMessage*>(message);
    SectionFilterPool* pool = section->filterPool();
    if (section->data() == nullptr || pool == nullptr) return;
    unsigned pid = section->pid();
    bool known = pid == EIT_PID || (pid != NO_PID && (pid == m_satellitePid1.load() || pid == m_satellitePid2.load()));
    if (known && pool->isCurrent(*section)) deliver(RawEITSection(section->data()), pool != &m_pool0);
    pool->releaseBuffer(section->data());
}

void EITHub::threadMain() {
    unsigned idle = 0;
    for (;;) {
        AnyMessage* message = m_queue.receive(WAIT_MS);
        bool terminate = false;
        if (message == nullptr) {
            if (++idle >= IDLE_TURNS) {
                ZidadMutexLock lock(m_mutex);
                checkAndUpdateEITFilters();
                idle = 0;
            }
        } else {
            idle = 0;
            switch (message->type()) {
                case SectionMessage::MessageType:
                    handleSection(message);
                    break;
                case TerminateMessage::MessageType:
                    terminate = true;
                    break;
                case PidUpdateMessage::MessageType: {
                    PidUpdateMessage* update = static_cast<PidUpdateMessage*>(message);
                    handlePidUpdate(update->pid(), update->linkageType());
                    break;
                }
                case EITClearMessage::MessageType:
                    if (static_cast<EITClearMessage*>(message)->sid() == 0) {
                        ZidadMutexLock lock(m_mutex);
                        m_cache.clear();
                    }
                    break;
                default:
                    break;
            }
        }
        int delay = s_threadDelayMs.load();
        if (delay > 0) ZIDAD_Sleep(static_cast<unsigned>(delay));
        delete message;
        if (terminate) break;
    }
    cancelEITFilters();
    hubmessaging::drain(m_queue);
}
