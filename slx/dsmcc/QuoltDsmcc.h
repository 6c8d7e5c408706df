// QuoltDsmcc: the DSM-CC engine. One thread, "DSMCC", handles every received section, PMT change,
// service change and filter resume in order from two queues: the control queue (always drained
// first, so a service change or resume never waits behind a burst of sections) and the section
// queue. It owns the section buffers, the module cache and one session per source; the service
// session is the carousel of the selected service. Lock order: the service-change mutex, the main
// mutex (every carousel, module and file operation), then a transport stream's mutex.
#ifndef SLX_DSMCC_QUOLTDSMCC_H
#define SLX_DSMCC_QUOLTDSMCC_H

#include "dsmcc_src/CacheManager.h"
#include "slx/dsmcc/AnyDsmccSessionEngine.h"
#include "slx/dsmcc/DsmccCarouselSelectionOptions.h"
#include "slx/dsmcc/DsmccMessageQueue.h"
#include "slx/dsmcc/MhegAvailability.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadSemaphore.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <atomic>
#include <map>
#include <memory>

class AnyDiruHost;
class AnyDsmccMhegHost;
class DsmccSession;
class SectionBufferManager;

class QuoltDsmcc : public ZidadThreadTarget, public AnyDsmccSessionEngine {
public:
    enum : unsigned {
        kTerminate = 0x10000000,
        kServiceChanging = 0x10000050,
        kResumeFiltering = 0x10000070,
    };
    enum { kControlQueueSize = 4, kOwnSectionMessages = 150, kHousekeepingMessages = 11, kHousekeepingIdleWaits = 101 };

    QuoltDsmcc(AnyDiruHost& host, AnyDsmccMhegHost& mheg, bool usesMhegFileSystem);
    ~QuoltDsmcc() override;

    // Buffers, cache, queues and the thread; false when any fails, when already initialised or
    // when another engine runs.
    bool initialise();
    void terminate();
    static QuoltDsmcc* instance();

    // On the caller's thread: suspends the source's filters, flushes the queues, and has the
    // engine thread make the source's session the service session for the service; waits for it,
    // then resumes filtering.
    void serviceChanging(int sourceId, int serviceIndex, const DsmccCarouselSelectionOptions* options,
                         bool forProfileChange);
    int suspendFiltering(int sourceId);
    int resumeFiltering(int sourceId);
    // Whether the source's transport stream has its filtering suspended; false without a session.
    bool isFilteringSuspended(int sourceId);
    bool isServiceChangeInProgress() const { return m_serviceChanging.load(); }
    void searchForMhegBootApp(const char* name);
    bool getNetworkBootInfo(unsigned& length, unsigned char*& data);
    bool getMhegBootPid(unsigned& pid);
    void setDefaultCarouselSelectionOptions(const DsmccCarouselSelectionOptions& options) { m_defaultOptions = options; }
    void useDsmccForMhegFileSystem(bool value);
    void resetForProfileChange();
    void doHouseKeeping();
    unsigned housekeepingRuns() const { return m_housekeepingRuns.load(); }

    // The engine thread's view for tests and diagnostics (take the main mutex to read it).
    DsmccSession* serviceSession() { return m_serviceSession; }
    SectionBufferManager& sectionBuffers() { return *m_buffers; }
    AnyDsmccMessageQueue& messageQueue() { return m_sectionQueue; }

    // AnyDsmccSessionEngine.
    ZidadMutex& mainMutex() override { return m_mainMutex; }
    CacheManager& cacheManager() override { return m_cache; }
    void visitCache(DSMCC_Visitor& visitor) override;
    void setCarouselToTargetedMode() override;
    bool usingDsmccForMhegFileSystem() const override { return m_usesMhegFileSystem.load(); }
    bool mhegEnabled() const override;
    bool targetSpecificModules() const override;
    void mhegTerminateApplication(bool flag1, bool flag2) override;
    void mhegNetworkBootInfo(int action) override;
    void mhegSendBootAppAvailabilityMessage(const char* source, const char* path, int serviceIndex) override;
    void mhegSendNotifyMhegAvailable(int value) override;
    void mhegGotDataService(int serviceIndex) override;
    void mhegNonDestructiveTuneOK() override;

    void threadMain() override;

private:
    struct ServiceChangingMessage {
        int sourceId;
        int serviceIndex;
        DsmccCarouselSelectionOptions options;
    };

    void dsmccMessageLoop();
    // Handles one message; false for the terminate message.
    bool handle(const ZIDAD_Message& message);
    void flushDsmccQueue(int waitMs);
    static void discard(const ZIDAD_Message& message);
    // Message 0x10000011: the transport stream destroys the consumer now.
    static void destroyConsumer(const ZIDAD_Message& message);
    void serviceChangingMessageReceived(ServiceChangingMessage* message);
    void resumeFilteringReceived(int sourceId);
    DsmccSession* sessionOf(int sourceId);

    AnyDiruHost& m_host;
    AnyDsmccMhegHost& m_mheg;
    std::atomic<bool> m_usesMhegFileSystem;
    bool m_initialised = false;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_serviceChanging{false};
    ZidadThread m_thread;
    ZidadSemaphore m_changeDone;
    ZidadMutex m_mainMutex;
    ZidadMutex m_serviceChangeMutex;
    DsmccMessageQueue m_sectionQueue;
    DsmccMessageQueue m_controlQueue;
    std::unique_ptr<SectionBufferManager> m_buffers;
    CacheManager m_cache;
    DsmccCarouselSelectionOptions m_defaultOptions;
    // Sessions by source id; only the engine thread adds (under the main mutex).
    std::map<int, std::unique_ptr<DsmccSession>> m_sessions;
    DsmccSession* m_serviceSession = nullptr;  // guarded by the main mutex
    unsigned m_messageCount = 0;
    unsigned m_idleCount = 0;
    std::atomic<unsigned> m_housekeepingRuns{0};
    MhegAvailability m_availability;
};

#endif
