// QuoltDsmcc: the DSM-CC engine. One thread, "DSMCC", handles every received section, PMT change,
// service change, filter resume and over-air download caching request in order from two queues:
// the control queue (always drained first, so a service change or resume never waits behind a
// burst of sections) and the section queue. It owns the section buffers, the module cache, the
// over-air download factory and the session database, in which it knows two sessions: the service
// session (the carousel of the selected service, for MHEG and HbbTV) and the download session (the
// carousel of an over-air download scan). Lock order: the service-change mutex, the main mutex
// (every carousel, module and file operation), then a transport stream's mutex.
#ifndef SLX_DSMCC_QUOLTDSMCC_H
#define SLX_DSMCC_QUOLTDSMCC_H

#include "dsmcc_src/CacheManager.h"
#include "dsmcc_src/DsmccError.h"
#include "dsmcc_src/FileRequest.h"
#include "dsmcc_src/StreamEvent.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/core/SolvaneMHEGProfile.h"
#include "slx/dsmcc/AnyDsmccSessionEngine.h"
#include "slx/dsmcc/AnyOadFactory.h"
#include "slx/dsmcc/DsmccCarouselSelectionOptions.h"
#include "slx/dsmcc/DsmccMessageQueue.h"
#include "slx/dsmcc/HousekeepingSchedule.h"
#include "slx/dsmcc/MhegAvailability.h"
#include "utilities/WakeSignal.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadSemaphore.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class AnyDiruHost;
class AnyModuleBlockReceiver;
class CacheRequestSSU;
class AnyDsmccFileAccess;
class AnyDsmccMhegHost;
class AnyDsmccObserver;
class Carousel;
class DsmccOadClient;
class DsmccSession;
class DsmccSessionDatabase;
class DsmccTransportStream;
class SectionBufferManager;

namespace dsmcc {
class FileInterface;
class StreamInterface;
}  // namespace dsmcc

class QuoltDsmcc : public ZidadThreadTarget, public AnyDsmccSessionEngine {
public:
    enum : unsigned {
        kTerminate = 0x10000000,
        kServiceChanging = 0x10000050,
        kResumeFiltering = 0x10000070,
        kStartOadCaching = 0x10000060,
        kStopOadCaching = 0x10000061,
    };
    enum { kControlQueueSize = 4, kOwnSectionMessages = 150 };
    // The service index a CI application's boot announcement carries.
    static constexpr int kCamServiceIndex = int(0xFFFFFFFE);

    // Without a factory the engine makes its own (createOadFactory).
    QuoltDsmcc(AnyDiruHost& host, AnyDsmccMhegHost& mheg, bool usesMhegFileSystem,
               std::unique_ptr<AnyOadFactory> oadFactory = nullptr);
    ~QuoltDsmcc() override;

    // Buffers, cache, session database, queues and the thread; false when any fails, when already
    // initialised or when another engine runs.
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
    // Mounts a carousel of another service of the service session's multiplex; false without a
    // service session, for another multiplex or a service the host does not know.
    bool mountNewCarousel(DIRU_DVBService service, const DsmccCarouselSelectionOptions& options);
    // The carousel of a file request's carousel id and DVB service, the application kept running;
    // on success the request waits on the carousel's wanted list (not owned there).
    bool mountNewCarousel(FileRequest& request);
    // The carousel of the service session that another service of the multiplex broadcasts, by the
    // options (a carousel id or a component tag); false as mountNewCarousel above.
    bool mountNewCarouselInternal(DsmccSession& session, FileRequest& request);
    bool registerObserver(AnyDsmccObserver& observer);
    bool unregisterObserver(AnyDsmccObserver& observer);
    // A CI module's MHEG application: announced as the boot application "CI:" name; withdrawn, the
    // running application ends and the carousel's boot application is searched for again.
    bool camApplicationAvailable(const char* name, SolvaneMHEGProfile profile);
    void camApplicationNotAvailable();
    bool isCamAppRunning() const { return m_camAppRunning.load(); }
    void setFileAccessor(AnyDsmccFileAccess* accessor) { m_fileAccessor.store(accessor); }
    AnyDsmccFileAccess* fileAccessor() const { return m_fileAccessor.load(); }

    // Over-air download: a download session on the source for the client; its caching of the
    // carousel a PMT's boot PID carries (the PMT copied as far as length covers it) and its end.
    bool startOadScan(int sourceId, DsmccOadClient* client);
    void stopOadScan();
    bool isDownloadInProgress();
    bool isEnhancedCarouselMounted();
    bool startOadPmtScan();
    void startOadCaching(const unsigned char* pmtSection, unsigned length, int bootPid);
    void stopOadCaching();
    // Clears the carousel completely when one is given, then resets the module cache.
    void resetCache(Carousel* carousel);
    // The first active session's transport stream and carousel; false when none is active.
    bool getSessionToDump(DsmccTransportStream** stream, Carousel** carousel);
    unsigned getCacher() const { return 0; }
    void doHouseKeeping();
    unsigned housekeepingRuns() const { return m_housekeepingRuns.load(); }

    // The engine thread's view for tests and diagnostics (take the main mutex to read it).
    DsmccSession* serviceSession();
    DsmccSession* downloadSession();
    unsigned serviceSessionId() const { return m_serviceSessionId.load(); }
    unsigned downloadSessionId() const { return m_downloadSessionId.load(); }
    DsmccSessionDatabase& sessionDatabase() { return *m_database; }
    SectionBufferManager& sectionBuffers() { return *m_buffers; }
    AnyDsmccMessageQueue& messageQueue() { return m_sectionQueue; }
    // Test hook: the control queue refuses every message as if it stayed full.
    void refuseControlMessagesForTest(bool refuse) { m_controlQueue.refuseAllForTest(refuse); }
    // The number of control messages (terminate, service change, resume) queued so far.
    unsigned controlMessagesQueued() const { return m_controlQueue.queuedCount(); }

    // --- File operations (QuoltDsmccFiles.cpp). An engine file handle is the address of the
    // engine's FileRequest, 0 for none.
    // The client interfaces of the service session's carousel.
    dsmcc::FileInterface& fileInterface() { return *m_fileInterface; }
    dsmcc::StreamInterface& streamInterface() { return *m_streamInterface; }
    // Opens a file, directory, stream or stream event of the service session's carousel by path.
    // 0 (or 7000, no service gateway yet) with the handle: the request completed through the
    // call-back before the return, or waits on the carousel's wanted list. Any other result: no
    // request. A path that is empty, relative, or holds an empty, "." or ".." component is refused
    // with 60000 (names are looked up as they are; nothing walks up). The call-back runs with the
    // main mutex held: a fileClose from inside it is deferred until the engine lets the mutex go.
    virtual unsigned fileOpen(const quolt::String& path, uintptr_t* handle, bool urgent, FileRequestCallback callback,
                              void* userData, int cachePriority, bool launchOrSpawnApp, bool streamObject);
    // Releases the request's module and deletes the request; nothing for 0.
    virtual void fileClose(uintptr_t handle);
    virtual const unsigned char* fileRead(uintptr_t handle);
    virtual unsigned fileSize(uintptr_t handle);
    virtual quolt::String fileName(uintptr_t handle);
    // The object kind (FileRequest::object_type); 4 for 0.
    int objectType(uintptr_t handle);
    // The object's DVB service and true; four 0xFFFFFFFF and false for 0.
    bool dvbService(uintptr_t handle, DIRU_DVBService& service);
    // A stream event object's events and its event association tag; false (tag 0x2000) else.
    bool streamEvents(uintptr_t handle, unsigned& tag, dsmcc::VectorOfStreamEvent& events);
    // The download session's file (object carousels) or module (SSU data carousels) by name, for
    // a download engine that polls: the handle once complete, else null with the error (0 while
    // the PMT is not processed yet) and the percentage.
    void* syncDownloadFileOpen(const char* name, const unsigned char** data, unsigned* size, DsmccError* error,
                               unsigned* percent, bool* isSsuModule, AnyModuleBlockReceiver* receiver);
    // Closes what syncDownloadFileOpen gave; a file of kLargeFileBytes or more has its module
    // deleted at once.
    void syncDownloadFileClose(const void* handle);
    static const unsigned kLargeFileBytes = 0x20000;
    bool openFile(DsmccSession& session, DsmccTransportStream& stream, FileRequest& request);
    virtual bool openFileWithSemaphoreLocked(DsmccSession& session, DsmccTransportStream& stream, FileRequest& request);
    // Takes the main mutex and the session's transport stream mutex.
    void closeCacheFile(unsigned sessionId, FileRequest* request);
    bool deleteModule(unsigned sessionId, unsigned moduleId, unsigned pid);
    void closeSSUModule(CacheRequestSSU** request);
    unsigned attemptToMountEnhancedSsuCarousel(DsmccSession& session);
    // Closes deferred from inside completions (see fileOpen); run where no main mutex is held.
    void runDeferredCloses();
    unsigned deferredCloseCount();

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
    struct OadBootInfo {
        std::vector<unsigned char> pmt;
        int bootPid;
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
    void resumeFilteringBySession(unsigned sessionId);
    void startOadCachingReceived(OadBootInfo* info);
    void stopOadCachingReceived();
    unsigned createSessionFor(int operationType, int sourceId);
    bool mountNewCarouselLocked(DsmccSession& session, DIRU_DVBService service,
                                const DsmccCarouselSelectionOptions& options);
    DsmccSession* sessionOf(int sourceId);
    void closeCacheFileLocked(DsmccSession& session, FileRequest* request);
    FileRequest* downloadFileRequest(const char* name, AnyModuleBlockReceiver* receiver);

    AnyDiruHost& m_host;
    AnyDsmccMhegHost& m_mheg;
    std::unique_ptr<AnyOadFactory> m_oadFactory;
    std::atomic<bool> m_usesMhegFileSystem;
    bool m_initialised = false;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_serviceChanging{false};
    ZidadThread m_thread;
    ZidadSemaphore m_changeDone;
    // Set under m_changePostMutex when the engine stops: no service change is posted after it, so
    // every change posted before is either handled by the thread or released by terminate().
    bool m_terminating = false;
    std::mutex m_changePostMutex;
    ZidadMutex m_mainMutex;
    ZidadMutex m_serviceChangeMutex;
    // Raised by both queues and by a deferred close: the engine thread waits on it when idle.
    WakeSignal m_wake;
    DsmccMessageQueue m_sectionQueue;
    DsmccMessageQueue m_controlQueue;
    std::unique_ptr<SectionBufferManager> m_buffers;
    CacheManager m_cache;
    DsmccCarouselSelectionOptions m_defaultOptions;
    std::unique_ptr<DsmccSessionDatabase> m_database;
    std::atomic<unsigned> m_serviceSessionId{0};   // changed under the main mutex
    std::atomic<unsigned> m_downloadSessionId{0};  // changed under the main mutex
    std::atomic<bool> m_camAppRunning{false};
    std::atomic<AnyDsmccFileAccess*> m_fileAccessor{nullptr};
    HousekeepingSchedule m_housekeeping;  // the engine thread's only
    std::atomic<unsigned> m_housekeepingRuns{0};
    MhegAvailability m_availability;
    std::unique_ptr<dsmcc::FileInterface> m_fileInterface;
    std::unique_ptr<dsmcc::StreamInterface> m_streamInterface;
    std::mutex m_deferredMutex;  // guards m_deferredCloses
    std::vector<FileRequest*> m_deferredCloses;
};

#endif
