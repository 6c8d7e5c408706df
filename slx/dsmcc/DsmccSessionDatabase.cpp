#include "slx/dsmcc/DsmccSessionDatabase.h"

#include "slx/dsmcc/Carousel.h"
#include "slx/dsmcc/DsmccPmtChangeClient.h"
#include "slx/dsmcc/DsmccSession.h"
#include "slx/dsmcc/DsmccTransportStream.h"

#include <new>
#include <vector>

DsmccSessionDatabase::DsmccSessionDatabase() {}

DsmccSessionDatabase::~DsmccSessionDatabase() {
    for (auto& container : m_containers) container->session.reset();
    m_containers.clear();
}

bool DsmccSessionDatabase::initialise() { return m_mutex.initialise(); }

std::unique_ptr<DsmccSessionDatabase::SessionContainer> DsmccSessionDatabase::buildContainerLocked(
    int sourceId, SectionBufferManager& buffers, AnyDsmccSessionEngine& engine, AnyOadFactory& oadFactory,
    AnyDiruHost& host, AnyDsmccMessageQueue& queue) {
    std::unique_ptr<SessionContainer> container(new (std::nothrow) SessionContainer);
    if (!container) return nullptr;
    container->sourceId = sourceId;
    container->transportStream.reset(new (std::nothrow) DsmccTransportStream(sourceId, buffers, host));
    if (!container->transportStream) return nullptr;
    container->session.reset(new (std::nothrow) DsmccSession(*container->transportStream, host, engine));
    if (!container->session) return nullptr;
    container->changeClient.reset(new (std::nothrow) DsmccPmtChangeClient(*container->session, queue));
    if (!container->changeClient) return nullptr;
    DsmccSession& session = *container->session;
    if (!container->transportStream->initialise(&session, *container->changeClient, queue, session) ||
        !session.initialise(oadFactory)) {
        container->session.reset();
        return nullptr;
    }
    return container;
}

unsigned DsmccSessionDatabase::createSession(int operationType, int sourceId, SectionBufferManager& buffers,
                                             AnyDsmccSessionEngine& engine, AnyOadFactory& oadFactory,
                                             AnyDiruHost& host, AnyDsmccMessageQueue& queue) {
    ZidadMutexLock lock(m_mutex);
    SessionContainer* found = nullptr;
    for (auto& container : m_containers)
        if (container->sourceId == sourceId) found = container.get();
    if (!found) {
        std::unique_ptr<SessionContainer> built = buildContainerLocked(sourceId, buffers, engine, oadFactory, host, queue);
        if (!built) return 0;
        found = built.get();
        m_containers.push_back(std::move(built));
    }
    updateSessionContainerLocked(*found, operationType);
    found->session->clearGarbageModules();
    found->active = true;
    return found->sessionId;
}

void DsmccSessionDatabase::updateSessionContainerLocked(SessionContainer& container, int operationType) {
    container.operationType = operationType;
    container.sessionId = generateNextSessionIdLocked();
}

unsigned DsmccSessionDatabase::generateNextSessionIdLocked() {
    ++m_lastSessionId;
    if (m_lastSessionId == 0) m_lastSessionId = 1;
    return m_lastSessionId;
}

void DsmccSessionDatabase::setLastSessionIdForTest(unsigned id) {
    ZidadMutexLock lock(m_mutex);
    m_lastSessionId = id;
}

DsmccSessionDatabase::SessionContainer* DsmccSessionDatabase::findActiveLocked(unsigned id) {
    if (id == 0) return nullptr;
    for (auto& container : m_containers)
        if (container->active && container->sessionId == id) return container.get();
    return nullptr;
}

DsmccSession* DsmccSessionDatabase::lookupSession(unsigned id) {
    ZidadMutexLock lock(m_mutex);
    SessionContainer* container = findActiveLocked(id);
    return container ? container->session.get() : nullptr;
}

DsmccTransportStream* DsmccSessionDatabase::lookupTransportStream(unsigned id) {
    ZidadMutexLock lock(m_mutex);
    SessionContainer* container = findActiveLocked(id);
    return container ? container->transportStream.get() : nullptr;
}

bool DsmccSessionDatabase::lookupSessionIdBySourceId(int sourceId, unsigned& id) {
    ZidadMutexLock lock(m_mutex);
    for (auto& container : m_containers) {
        if (container->active && container->sourceId == sourceId) {
            id = container->sessionId;
            return true;
        }
    }
    return false;
}

bool DsmccSessionDatabase::lookupSessionIdByType(int type, unsigned& id) {
    ZidadMutexLock lock(m_mutex);
    for (auto& container : m_containers) {
        if (container->active && container->operationType == type) {
            id = container->sessionId;
            return true;
        }
    }
    return false;
}

bool DsmccSessionDatabase::firstActiveSessionId(unsigned& id) {
    ZidadMutexLock lock(m_mutex);
    id = 0;
    for (auto& container : m_containers) {
        if (container->active) {
            id = container->sessionId;
            return true;
        }
    }
    return false;
}

// Session work runs outside the database mutex (a carousel's call-backs may look sessions up);
// the engine's main mutex, which the callers hold, serialises it.
std::vector<DsmccSession*> DsmccSessionDatabase::sessions(bool activeOnly) {
    ZidadMutexLock lock(m_mutex);
    std::vector<DsmccSession*> out;
    for (auto& container : m_containers)
        if (container->active || !activeOnly) out.push_back(container->session.get());
    return out;
}

void DsmccSessionDatabase::deactivateSession(unsigned id) {
    DsmccSession* session = nullptr;
    {
        ZidadMutexLock lock(m_mutex);
        SessionContainer* container = findActiveLocked(id);
        if (!container) return;
        container->active = false;
        session = container->session.get();
    }
    session->freeResources();
}

void DsmccSessionDatabase::freeSessionResources() {
    for (DsmccSession* session : sessions(false)) session->freeResources();
}

bool DsmccSessionDatabase::anyHouseKeepingNeeded(ZIDAD_Time_t now) {
    bool needed = false;
    for (DsmccSession* session : sessions(true))
        if (session->anyHouseKeepingNeeded(now)) needed = true;
    return needed;
}

void DsmccSessionDatabase::doHouseKeeping(ZIDAD_Time_t now) {
    for (DsmccSession* session : sessions(true)) session->doHouseKeeping(now);
}

bool DsmccSessionDatabase::visitCache(DSMCC_Visitor& visitor) {
    std::vector<DsmccTransportStream*> streams;
    {
        ZidadMutexLock lock(m_mutex);
        for (auto& container : m_containers)
            if (container->active) streams.push_back(container->transportStream.get());
    }
    bool result = true;
    for (DsmccTransportStream* stream : streams) result = stream->visitCache(visitor);
    return result;
}

void DsmccSessionDatabase::setCarouselToTargetedMode() {
    for (DsmccSession* session : sessions(true)) session->carousel().setToTargetedMode();
}

unsigned DsmccSessionDatabase::containerCount() {
    ZidadMutexLock lock(m_mutex);
    return unsigned(m_containers.size());
}
