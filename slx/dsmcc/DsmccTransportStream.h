// DsmccTransportStream: a session's view of one transport stream (one source id): the carousel
// elementary streams of the current service, their section filters through the host, the last PMT
// of every program and the PMT change notifier. Filter operations and the stream list are guarded
// by the transport stream's mutex; lock order: engine mutex, session mutex, this mutex.
#ifndef SLX_DSMCC_DSMCCTRANSPORTSTREAM_H
#define SLX_DSMCC_DSMCCTRANSPORTSTREAM_H

#include "slx/dsmcc/AnyFilterManager.h"
#include "slx/dsmcc/AnyModuleDatabase.h"
#include "slx/dsmcc/AnySectionFilterSource.h"
#include "slx/dsmcc/DsmccElementaryStreamList.h"
#include "utilities/ZidadMutex.h"

#include <memory>
#include <vector>

class AnyDiruHost;
class AnyDiruPmtChangeClient;
class AnyDsmccMessageQueue;
class AnyDsmccSessionState;
class DiruPmtChangeNotifier;
class DsmccPmtStore;
class FilterManager;
class SectionBufferManager;
class ServiceLevelSignal;

class DsmccTransportStream : public AnySectionFilterSource, public AnyFilterManager, public AnyModuleDatabase {
public:
    DsmccTransportStream(int sourceId, SectionBufferManager& buffers, AnyDiruHost& host);
    ~DsmccTransportStream() override;

    bool initialise(AnyDsmccSectionProcessor* sectionProcessor, AnyDiruPmtChangeClient& pmtChangeClient,
                    AnyDsmccMessageQueue& messageQueue, AnyDsmccSessionState& session);
    void destroy();

    // Filter operations (each under the mutex).
    bool startHooverAlwaysForAllSections() override;
    bool startHooverForControlSections() override;
    bool stopHooverForSections() override;
    bool startHooverForAllSections() override;
    bool startTargettingForModuleSections(unsigned moduleId, unsigned pid) override;
    bool stopTargettingForModuleSections(unsigned pid) override;
    bool cancelAllFilters(ServiceLevelSignal* sls);
    bool suspendFilters(ServiceLevelSignal* sls);
    bool resumeHooverAlwaysFilters(ServiceLevelSignal* sls, bool flag);
    bool isFilteringSuspended() const override;
    bool setServiceLevelSignalFilter();

    // AnySectionFilterSource.
    void* requestSectionFilter(DIRU_FilterDescription& description) override;
    void* requestSectionFilter(DIRU_FilterDescription& description, AnyDiruSectionConsumer* consumer) override;
    int cancelSectionFilter(void* filter) override;
    unsigned lookupAssociationTagInPmt(unsigned tag, bool lock) override;
    DsmccSectionConsumer* createSectionConsumer(AnyDsmccSectionProcessor* processor) override;
    void destroySectionConsumer(DsmccSectionConsumer* consumer, bool deferred) override;

    // Elementary streams. The list is read and replaced by the session with the mutex held.
    DsmccElementaryStreamList& getElementaryStreamList() { return m_streams; }
    ElementaryStream* getElementaryStream(unsigned pid);
    void clearElementaryStreamList();
    void clearElementaryStreamListWithLock();
    bool getBootPid(unsigned& pid);

    // Module database: the module tables of the streams, by PID.
    Module* findModule(unsigned moduleId, unsigned pid) override;
    Module* createModule(AnyModuleCarousel& carousel, unsigned moduleId, unsigned pid) override;
    bool deleteModule(unsigned moduleId, unsigned pid) override;
    // Every stream accepts the visitor; the last one's answer, true for none.
    bool visitCache(DSMCC_Visitor& visitor);

    // PMTs.
    bool registerPmtObserver();
    void deregisterPmtObserver();
    void requestPmtForService(int serviceId);
    void processChangedPmt(std::vector<unsigned char> pmt);
    void clearAllPmts();
    unsigned getNumberOfStoredPmts() const;

    int sourceId() const { return m_sourceId; }
    ZidadMutex& getMutex() { return m_mutex; }
    bool isDownloadInProgress() const;
    DsmccSectionConsumer* sectionConsumer() const { return m_consumer; }

private:
    DsmccTransportStream(const DsmccTransportStream&) = delete;
    DsmccTransportStream& operator=(const DsmccTransportStream&) = delete;
    bool cacheExceeded() const;

    int m_sourceId;
    SectionBufferManager& m_buffers;
    AnyDiruHost& m_host;
    AnyDsmccMessageQueue* m_queue = nullptr;
    AnyDsmccSessionState* m_session = nullptr;
    mutable ZidadMutex m_mutex;  // guards m_streams and the filter manager
    std::unique_ptr<FilterManager> m_filterManager;
    DsmccSectionConsumer* m_consumer = nullptr;
    std::unique_ptr<DsmccPmtStore> m_pmtStore;
    std::unique_ptr<DiruPmtChangeNotifier> m_notifier;
    DsmccElementaryStreamList m_streams;
};

#endif
