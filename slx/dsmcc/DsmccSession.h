// DsmccSession: everything the engine keeps for one transport stream (one source id): the PMT
// processing of the current service, the boot information, the mounted carousel and the boot
// application search, the observer of its DSIs, the modules dropped while their files were open,
// and the software-update side (the monitor, and for a download session the download engine as
// its OAD client, the enhanced SSU carousel). The transport stream belongs to the session's
// container in the session database. Sections and PMTs reach it only on the engine thread; the
// host reads the network boot information from other threads under the session mutex. Lock order:
// engine main mutex, session mutex, transport stream mutex.
#ifndef SLX_DSMCC_DSMCCSESSION_H
#define SLX_DSMCC_DSMCCSESSION_H

#include "dsmcc_src/AnyModuleGarbage.h"
#include "slx/dsmcc/AnyCarouselEngine.h"
#include "slx/dsmcc/AnyDsmccPmtContext.h"
#include "slx/dsmcc/AnyDsmccPmtProcessor.h"
#include "slx/dsmcc/AnyDsmccSectionProcessor.h"
#include "slx/dsmcc/AnyDsmccSessionState.h"
#include "slx/dsmcc/AnyDsmccStreamAssociations.h"
#include "slx/dsmcc/AnySsuStreamContext.h"
#include "slx/dsmcc/DsmccCarouselSelectionOptions.h"
#include "slx/dsmcc/DsmccObserverStore.h"
#include "slx/dsmcc/GarbageModulesList.h"
#include "slx/dsmcc/MhegCarouselBootAppLocator.h"
#include "slx/dsmcc/NetworkBootInfo.h"
#include "utilities/ZidadMutex.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <memory>

class AnyDiruHost;
class AnyDsmccObserver;
class AnyDsmccSessionEngine;
class AnyOadFactory;
class AnySoftwareUpdateMonitor;
class AnySsuPartImageOpenStrategy;
class AnyUkOadDetector;
class BIOP_File;
class Carousel;
class DsmccOadClient;
class DsmccPmtProcessor;
class DsmccSoftwareUpdateNotifier;
class ElementaryStream;
class DsmccTransportStream;
class MhegBiopHeaderContextParser;
class PreferredBootPidSelector;
class ServiceLevelSignal;
class UkMhegPmtProcessor;
class UpdateNotificationTable;

class DsmccSession : public AnyDsmccSectionProcessor,
                     public AnyDsmccPmtProcessor,
                     public AnyDsmccPmtContext,
                     public AnyDsmccSessionState,
                     public AnyDsmccStreamAssociations,
                     public AnyCarouselEngine,
                     public AnyModuleGarbage,
                     public AnySsuStreamContext,
                     public MhegCarouselBootAppLocator::AnyListener {
public:
    DsmccSession(DsmccTransportStream& stream, AnyDiruHost& host, AnyDsmccSessionEngine& engine);
    ~DsmccSession() override;

    // Builds the session's parts, the software-update ones through the factory; false when any
    // fails (the session then destroys what it built).
    bool initialise(AnyOadFactory& oadFactory);
    void destroy();
    void configure(const DsmccCarouselSelectionOptions& options);
    // Frees the session's resources: filters, PMTs, boot information, monitor, carousel contents,
    // download state. The parts stay for reuse.
    void freeResources();
    void setCurrentServiceIndex(int index) { m_serviceIndex = index; }
    int currentServiceIndex() const { return m_serviceIndex; }
    void setCurrentDvbService(const DIRU_DVBService& service) { m_dvbService = service; }
    const DIRU_DVBService& currentDvbService() const { return m_dvbService; }
    void clearCurrentDvbService() { m_dvbService = DIRU_DVBService{-1, -1, -1, -1}; }
    void searchForMhegBootApp();
    // Nothing during a download; otherwise the monitor's and the transport stream's filters.
    int suspendFiltering();
    // Resumes the transport stream's filters and restarts the carousel's targeted module.
    void resumeFiltering();
    bool getNetworkBootInfo(unsigned& length, unsigned char*& bytes);

    // Section and PMT processing (engine thread).
    void processSection(const unsigned char* section, unsigned pid) override;
    void processPmt(int programNumber, std::vector<unsigned char> pmt, int numberOfPmtsInPat) override;
    void processPmtRemoved(int programNumber) override;
    void processPmtForCurrentService(const std::vector<unsigned char>& pmt);
    void clearActivePmt();
    void clearNetworkBootInfo();
    void clearServiceBootInfo();
    // Whether the mounted carousel is the one the options ask for on the service index.
    bool matchCarousel(int serviceIndex, const DsmccCarouselSelectionOptions& options) const;
    // The carousel cleared with wanted-list operation 0 (keep running) or 1.
    void clearCarousel();
    // The carousel cleared and initialised again from the boot stream.
    void updateCurrentCarousel();
    void dsiNotification(unsigned pid);
    bool registerObserver(AnyDsmccObserver& observer) { return m_observers.registerObserver(observer); }
    bool unregisterObserver(AnyDsmccObserver& observer) { return m_observers.unregisterObserver(observer); }
    DsmccObserverStore& observers() { return m_observers; }

    // Modules dropped while their files were open (engine main mutex held).
    void scheduleModuleForDeletion(std::unique_ptr<Module> module) override;
    // AnySsuStreamContext: for the streams of an SSU data carousel (main mutex held).
    bool ssuDownloadInProgress() override { return m_downloadInProgress; }
    int ssuUntStatus() override;
    bool readSsuDsi(const unsigned char* body, unsigned length, int carouselType, unsigned& diiTransactionId) override;
    int mountedCarouselType() override;
    // Tells the listed module that holds the file that the file is closed; false when none does.
    bool checkForModuleOnGarbageList(BIOP_File* file);
    void clearGarbageModules();
    GarbageModulesList& garbageModules() { return m_garbage; }
    // A closed file: its module in the carousel's tables, else on the garbage list.
    bool closeFile(BIOP_File* file);

    // Download session side.
    void setDownloadState(bool inProgress) { m_downloadInProgress = inProgress; }
    bool downloadInProgress() const { return m_downloadInProgress; }
    void setOadClient(DsmccOadClient* client) { m_oadClient = client; }
    DsmccOadClient* oadClient() const { return m_oadClient.load(); }
    void setOadBootPid(unsigned pid) { m_oadBootPid = pid; }
    unsigned oadBootPid() const { return m_oadBootPid; }
    unsigned untPid() const { return m_untPid; }
    bool ssuInformationFound() const { return m_ssuInfoFound; }
    bool acceptableOuiFound() const { return m_ouiFound; }
    bool enhancedSsuCarouselMounted() const { return m_enhancedSsu; }
    // Tells the OAD client the DVB service of the SSU location the UNT names, once per download;
    // true also when the UNT does not know the location yet.
    bool sendDownloadDvbService();
    void startEnhancedSsuCarouselFilter(unsigned pid);
    void cancelEnhancedSsuCarouselFilter();
    bool hasEnhancedSsuCarouselFilter() const { return m_enhancedFilter != nullptr; }
    // 0 when the enhanced SSU carousel's filter is set or nothing is known yet, else 4000.
    unsigned attemptToMountEnhancedSsuCarousel();
    UpdateNotificationTable* getUpdateNotificationTable();
    AnySoftwareUpdateMonitor* softwareUpdateMonitor() { return m_monitor.get(); }
    AnySsuPartImageOpenStrategy* ssuOpenStrategy() { return m_ssuStrategy.get(); }
    // Starts the software update monitor watching (a new service or download session).
    void startSoftwareUpdateMonitor();

    // Forwarded to the PMT processor and the transport stream.
    bool lookupDeferredAssociationTag(unsigned tag, DIRU_DVBService& service);
    bool isPmtProcessed() const;
    void setPmtProcessed(bool processed);
    void clearCurrentServicePmtInfo();
    ElementaryStream* getElementaryStream(unsigned pid);

    bool usingSpecificCarousel() const { return m_options.usingSpecificCarousel(); }
    bool isSpecificCarouselId(unsigned id) const { return m_options.isSpecificCarouselId(id); }
    bool isSpecificCarouselTag(unsigned tag) const { return m_options.isSpecificCarouselTag(tag); }
    bool hasSpecificCarouselClient() const { return m_options.hasSpecificCarouselClient(); }

    // Housekeeping on whole seconds of the engine clock, by wrap-around subtraction.
    bool anyHouseKeepingNeeded(ZIDAD_Time_t now);
    void doHouseKeeping(ZIDAD_Time_t now);

    // AnyDsmccPmtContext.
    bool isDownloadInProgress() const override { return m_downloadInProgress; }
    bool servesMhegFileSystem() const override;
    const DsmccCarouselSelectionOptions& selectionOptions() const override { return m_options; }
    NetworkBootInfo& networkBootInfo() override { return m_networkBootInfo; }
    bool ssuDataBroadcastIdFound(unsigned pid, const unsigned char* descriptor, unsigned length, int& type) override;
    void mhegTerminateApplication(bool flag1, bool flag2) override;
    // AnyDsmccSessionState.
    ServiceLevelSignal* serviceLevelSignal() override { return m_sls.get(); }
    bool hasCacheExceededLimit() const override;
    // AnyDsmccStreamAssociations.
    unsigned lookupPidFromAssociationTag(unsigned tag, bool lock) override;
    bool lookupServiceFromAssociationTag(unsigned tag, DIRU_DVBService& service) override;
    // AnyCarouselEngine.
    CacheManager& cacheManager() override;
    void visitCache(DSMCC_Visitor& visitor) override;
    void setCarouselToTargetedMode() override;
    void reportError(unsigned event, unsigned detail) override;
    bool searchBootApplication(Carousel& carousel) override;
    void resetBootAppSearchState() override { m_locator.reset(); }
    // The locator's listener.
    bool bootSearchAllowed() override;
    void bootApplicationFound(const char* path, int serviceIndex) override;

    DsmccTransportStream& transportStream() { return *m_transportStream; }
    Carousel& carousel() { return *m_carousel; }
    int sourceId() const { return m_sourceId; }
    int currentCarouselId() const { return m_currentCarouselId; }
    bool bootAppSearchPending() const { return m_searchPending; }

private:
    DsmccSession(const DsmccSession&) = delete;
    DsmccSession& operator=(const DsmccSession&) = delete;

    bool processPmtInner(const std::vector<unsigned char>& pmt, bool mhegFlag, int& notification, int& filterOperation);

    int m_sourceId;
    bool m_built = false;  // initialise ran: destroy has parts to take down
    AnyDiruHost& m_host;
    AnyDsmccSessionEngine& m_engine;
    ZidadMutex m_mutex;  // guards m_networkBootInfo against the host's readers
    DsmccCarouselSelectionOptions m_options;
    NetworkBootInfo m_networkBootInfo;
    MhegCarouselBootAppLocator m_locator;
    DsmccTransportStream* m_transportStream;
    DsmccObserverStore m_observers;
    GarbageModulesList m_garbage;
    std::unique_ptr<MhegBiopHeaderContextParser> m_contextParser;
    std::unique_ptr<ServiceLevelSignal> m_sls;
    std::unique_ptr<UkMhegPmtProcessor> m_mhegProcessor;
    std::unique_ptr<PreferredBootPidSelector> m_selector;
    std::unique_ptr<DsmccPmtProcessor> m_pmtProcessor;
    std::unique_ptr<Carousel> m_carousel;
    std::unique_ptr<AnySsuPartImageOpenStrategy> m_ssuStrategy;
    std::unique_ptr<DsmccSoftwareUpdateNotifier> m_notifier;
    std::unique_ptr<AnyUkOadDetector> m_detector;
    std::unique_ptr<AnySoftwareUpdateMonitor> m_monitor;
    // Set by the engine's callers under the main mutex, read by PMT arrival before it takes it.
    std::atomic<DsmccOadClient*> m_oadClient{nullptr};
    void* m_enhancedFilter = nullptr;
    unsigned m_oadBootPid = 0x2000;
    unsigned m_untPid = 0x2000;
    std::atomic<bool> m_downloadInProgress{false};
    bool m_downloadServiceSent = false;
    bool m_enhancedSsu = false;
    bool m_ssuInfoFound = false;
    bool m_ouiFound = false;
    int m_serviceIndex = -1;
    DIRU_DVBService m_dvbService{-1, -1, -1, -1};
    int m_currentCarouselId = -1;
    bool m_searchPending = false;
    bool m_dataServiceNotified = false;
    ZIDAD_Time_t m_lastUnavailable = 0, m_lastTimeout = 0, m_lastActions = 0;
    bool m_dueUnavailable = false, m_dueTimeout = false, m_dueActions = false;
};

#endif
