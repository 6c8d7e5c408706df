// DsmccSession: the engine's view of the carousel of one service on one transport stream: its
// transport stream (filters, streams, PMTs), the PMT processing of the current service, the boot
// information, the mounted carousel and the boot application search. Sections and PMTs reach it
// only on the engine thread; the host reads the network boot information from other threads
// under the session mutex. Lock order: engine main mutex, session mutex, transport stream mutex.
#ifndef SLX_DSMCC_DSMCCSESSION_H
#define SLX_DSMCC_DSMCCSESSION_H

#include "slx/dsmcc/AnyCarouselEngine.h"
#include "slx/dsmcc/AnyDsmccPmtContext.h"
#include "slx/dsmcc/AnyDsmccPmtProcessor.h"
#include "slx/dsmcc/AnyDsmccSectionProcessor.h"
#include "slx/dsmcc/AnyDsmccSessionState.h"
#include "slx/dsmcc/AnyDsmccStreamAssociations.h"
#include "slx/dsmcc/DsmccCarouselSelectionOptions.h"
#include "slx/dsmcc/MhegCarouselBootAppLocator.h"
#include "slx/dsmcc/NetworkBootInfo.h"
#include "utilities/ZidadMutex.h"
#include "utilities/os/zidad_os.h"

#include <memory>

class AnyDiruHost;
class AnyDsmccMessageQueue;
class AnyDsmccSessionEngine;
class Carousel;
class DsmccPmtChangeClient;
class DsmccPmtProcessor;
class DsmccTransportStream;
class MhegBiopHeaderContextParser;
class PreferredBootPidSelector;
class SectionBufferManager;
class ServiceLevelSignal;
class UkMhegPmtProcessor;

class DsmccSession : public AnyDsmccSectionProcessor,
                     public AnyDsmccPmtProcessor,
                     public AnyDsmccPmtContext,
                     public AnyDsmccSessionState,
                     public AnyDsmccStreamAssociations,
                     public AnyCarouselEngine,
                     public MhegCarouselBootAppLocator::AnyListener {
public:
    DsmccSession(int sourceId, AnyDiruHost& host, AnyDsmccSessionEngine& engine, SectionBufferManager& buffers,
                 AnyDsmccMessageQueue& queue);
    ~DsmccSession() override;

    bool initialise();
    void configure(const DsmccCarouselSelectionOptions& options);
    // Frees the session's resources: filters, PMTs, boot information, carousel contents.
    void deactivate();
    void setCurrentServiceIndex(int index) { m_serviceIndex = index; }
    int currentServiceIndex() const { return m_serviceIndex; }
    void setCurrentDvbService(const DIRU_DVBService& service) { m_dvbService = service; }
    const DIRU_DVBService& currentDvbService() const { return m_dvbService; }
    void searchForMhegBootApp();
    int suspendFiltering();
    // Resumes the transport stream's filters and restarts the carousel's targeted module.
    void resumeFiltering();
    bool getNetworkBootInfo(unsigned& length, unsigned char*& bytes);

    // Section and PMT processing (engine thread).
    void processSection(const unsigned char* section, unsigned pid) override;
    void processPmt(int programNumber, std::vector<unsigned char> pmt, int numberOfPmtsInPat) override;
    void processPmtRemoved(int programNumber) override;
    void processPmtForCurrentService(const std::vector<unsigned char>& pmt);

    // Housekeeping on whole seconds of the engine clock, by wrap-around subtraction.
    bool anyHouseKeepingNeeded(ZIDAD_Time_t now);
    void doHouseKeeping(ZIDAD_Time_t now);

    // AnyDsmccPmtContext.
    bool isDownloadInProgress() const override { return false; }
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
    void clearActivePmt();
    void updateCurrentCarousel();

    int m_sourceId;
    AnyDiruHost& m_host;
    AnyDsmccSessionEngine& m_engine;
    SectionBufferManager& m_buffers;
    AnyDsmccMessageQueue& m_queue;
    ZidadMutex m_mutex;  // guards m_networkBootInfo against the host's readers
    DsmccCarouselSelectionOptions m_options;
    NetworkBootInfo m_networkBootInfo;
    MhegCarouselBootAppLocator m_locator;
    std::unique_ptr<DsmccPmtChangeClient> m_pmtChangeClient;
    std::unique_ptr<DsmccTransportStream> m_transportStream;
    std::unique_ptr<MhegBiopHeaderContextParser> m_contextParser;
    std::unique_ptr<ServiceLevelSignal> m_sls;
    std::unique_ptr<UkMhegPmtProcessor> m_mhegProcessor;
    std::unique_ptr<PreferredBootPidSelector> m_selector;
    std::unique_ptr<DsmccPmtProcessor> m_pmtProcessor;
    std::unique_ptr<Carousel> m_carousel;
    int m_serviceIndex = -1;
    DIRU_DVBService m_dvbService{-1, -1, -1, -1};
    int m_currentCarouselId = -1;
    bool m_searchPending = false;
    bool m_dataServiceNotified = false;
    ZIDAD_Time_t m_lastUnavailable = 0, m_lastTimeout = 0, m_lastActions = 0;
    bool m_dueUnavailable = false, m_dueTimeout = false, m_dueActions = false;
};

#endif
