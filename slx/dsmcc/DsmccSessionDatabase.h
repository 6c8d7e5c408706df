// DsmccSessionDatabase: owns the engine's sessions, one container per source id (its transport
// stream, session and PMT change client), gives each use of a container a new session id and
// answers the engine by session id, by source id and by operation type. A container is built on
// the first session of its source and kept, inactive, between uses: a source always keeps its
// transport stream and session; only the id changes. Operations take the database mutex
// themselves, except those ending in Locked.
#ifndef SLX_DSMCC_DSMCCSESSIONDATABASE_H
#define SLX_DSMCC_DSMCCSESSIONDATABASE_H

#include "utilities/ZidadMutex.h"
#include "utilities/os/zidad_os.h"

#include <list>
#include <memory>
#include <vector>

class AnyDiruHost;
class AnyDsmccMessageQueue;
class AnyDsmccSessionEngine;
class AnyOadFactory;
class DSMCC_Visitor;
class DsmccPmtChangeClient;
class DsmccSession;
class DsmccTransportStream;
class SectionBufferManager;

class DsmccSessionDatabase {
public:
    enum OperationType { kViewedService = 1, kOadScan = 2 };

    struct SessionContainer {
        bool active = false;
        unsigned sessionId = 0;
        int operationType = 0;
        int sourceId = -1;
        // Destroyed in reverse: the session first (it works on its stream), then the stream, then
        // the change client the stream's notifier calls.
        std::unique_ptr<DsmccPmtChangeClient> changeClient;
        std::unique_ptr<DsmccTransportStream> transportStream;
        std::unique_ptr<DsmccSession> session;
    };

    DsmccSessionDatabase();
    ~DsmccSessionDatabase();
    bool initialise();

    // The id of a new use of the source's container (built on first use); 0 when it cannot be built.
    unsigned createSession(int operationType, int sourceId, SectionBufferManager& buffers,
                           AnyDsmccSessionEngine& engine, AnyOadFactory& oadFactory, AnyDiruHost& host,
                           AnyDsmccMessageQueue& queue);
    DsmccSession* lookupSession(unsigned id);
    DsmccTransportStream* lookupTransportStream(unsigned id);
    bool lookupSessionIdBySourceId(int sourceId, unsigned& id);
    bool lookupSessionIdByType(int type, unsigned& id);
    // The first active container's id; false (and 0) when none is active.
    bool firstActiveSessionId(unsigned& id);
    // Frees the session's resources and makes the container inactive; the objects stay.
    void deactivateSession(unsigned id);
    // Frees the resources of every container, active or not (the engine thread ends).
    void freeSessionResources();
    bool anyHouseKeepingNeeded(ZIDAD_Time_t now);
    void doHouseKeeping(ZIDAD_Time_t now);
    // Visits the caches of the active transport streams outside the mutex; the last answer, true
    // for none.
    bool visitCache(DSMCC_Visitor& visitor);
    void setCarouselToTargetedMode();
    // Every container, active or not (diagnostics and tests; the engine thread only adds).
    unsigned containerCount();
    // Every session, active or not (the engine's main mutex held).
    std::vector<DsmccSession*> allSessions() { return sessions(false); }

    void updateSessionContainerLocked(SessionContainer& container, int operationType);
    unsigned generateNextSessionIdLocked();
    // Test hook: the id the next session follows.
    void setLastSessionIdForTest(unsigned id);

private:
    DsmccSessionDatabase(const DsmccSessionDatabase&) = delete;
    DsmccSessionDatabase& operator=(const DsmccSessionDatabase&) = delete;

    SessionContainer* findActiveLocked(unsigned id);
    std::vector<DsmccSession*> sessions(bool activeOnly);
    std::unique_ptr<SessionContainer> buildContainerLocked(int sourceId, SectionBufferManager& buffers,
                                                           AnyDsmccSessionEngine& engine, AnyOadFactory& oadFactory,
                                                           AnyDiruHost& host, AnyDsmccMessageQueue& queue);

    ZidadMutex m_mutex;
    std::list<std::unique_ptr<SessionContainer>> m_containers;
    unsigned m_lastSessionId = 0;
};

#endif
