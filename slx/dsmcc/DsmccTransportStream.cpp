#include "slx/dsmcc/DsmccTransportStream.h"

#include "slx/dsmcc/AnyDiruHost.h"
#include "slx/dsmcc/AnyDsmccMessageQueue.h"
#include "slx/dsmcc/AnyDsmccSessionState.h"
#include "slx/dsmcc/DiruPmtChangeNotifier.h"
#include "slx/dsmcc/DiruSectionAcquisition.h"
#include "slx/dsmcc/DsmccMessageTypes.h"
#include "slx/dsmcc/DsmccPmtStore.h"
#include "slx/dsmcc/DsmccSectionConsumer.h"
#include "slx/dsmcc/FilterManager.h"

#include <new>

DsmccTransportStream::DsmccTransportStream(int sourceId, SectionBufferManager& buffers, AnyDiruHost& host)
    : m_sourceId(sourceId), m_buffers(buffers), m_host(host) {}

DsmccTransportStream::~DsmccTransportStream() { destroy(); }

bool DsmccTransportStream::initialise(AnyDsmccSectionProcessor* sectionProcessor,
                                      AnyDiruPmtChangeClient& pmtChangeClient, AnyDsmccMessageQueue& messageQueue,
                                      AnyDsmccSessionState& session) {
    m_queue = &messageQueue;
    m_session = &session;
    if (!m_mutex.initialise()) return false;
    m_pmtStore.reset(new (std::nothrow) DsmccPmtStore);
    m_notifier.reset(new (std::nothrow) DiruPmtChangeNotifier(m_host, m_sourceId, pmtChangeClient));
    m_filterManager.reset(new (std::nothrow) FilterManager(*this, m_host));
    m_consumer = createSectionConsumer(sectionProcessor);
    if (!m_pmtStore || !m_notifier || !m_filterManager || !m_consumer) {
        destroy();
        return false;
    }
    m_filterManager->initialise();
    return true;
}

void DsmccTransportStream::destroy() {
    if (m_notifier) m_notifier->deregisterPmtObserver();
    if (m_pmtStore) m_pmtStore->clearAllPmts();
    if (m_filterManager) {
        ZidadMutexLock lock(m_mutex);
        m_filterManager->cancelAllFilters(m_streams, nullptr);
    }
    m_filterManager.reset();
    if (m_consumer) {
        delete m_consumer;
        m_consumer = nullptr;
    }
    m_notifier.reset();
    m_pmtStore.reset();
    m_streams.clear();
    m_mutex.terminate();
}

bool DsmccTransportStream::cacheExceeded() const { return m_session && m_session->hasCacheExceededLimit(); }

bool DsmccTransportStream::isDownloadInProgress() const { return m_session && m_session->isDownloadInProgress(); }

bool DsmccTransportStream::startHooverAlwaysForAllSections() {
    ZidadMutexLock lock(m_mutex);
    return m_filterManager->startHooverAlwaysForAllSections(m_streams, m_session->serviceLevelSignal());
}

bool DsmccTransportStream::startHooverForControlSections() {
    ZidadMutexLock lock(m_mutex);
    return m_filterManager->startHooverForControlSections(m_streams, m_session->serviceLevelSignal(),
                                                          cacheExceeded(), isDownloadInProgress());
}

bool DsmccTransportStream::stopHooverForSections() {
    ZidadMutexLock lock(m_mutex);
    return m_filterManager->stopHooverForSections(m_streams, cacheExceeded(), isDownloadInProgress());
}

bool DsmccTransportStream::startHooverForAllSections() {
    ZidadMutexLock lock(m_mutex);
    return m_filterManager->startHooverForAllSections(m_streams, m_session->serviceLevelSignal(), cacheExceeded(),
                                                      isDownloadInProgress());
}

bool DsmccTransportStream::startTargettingForModuleSections(unsigned moduleId, unsigned pid) {
    ZidadMutexLock lock(m_mutex);
    return m_filterManager->startTargettingForModuleSections(m_streams, cacheExceeded(), isDownloadInProgress(),
                                                             moduleId, pid);
}

bool DsmccTransportStream::stopTargettingForModuleSections(unsigned pid) {
    ZidadMutexLock lock(m_mutex);
    return m_filterManager->stopTargettingForModuleSections(m_streams, cacheExceeded(), isDownloadInProgress(), pid);
}

bool DsmccTransportStream::cancelAllFilters(ServiceLevelSignal* sls) {
    ZidadMutexLock lock(m_mutex);
    return m_filterManager->cancelAllFilters(m_streams, sls);
}

bool DsmccTransportStream::suspendFilters(ServiceLevelSignal* sls) {
    ZidadMutexLock lock(m_mutex);
    return m_filterManager->suspendFilters(m_streams, sls, isDownloadInProgress());
}

bool DsmccTransportStream::resumeHooverAlwaysFilters(ServiceLevelSignal* sls, bool) {
    ZidadMutexLock lock(m_mutex);
    return m_filterManager->resumeHooverAlwaysFilters(m_streams, sls, isDownloadInProgress());
}

bool DsmccTransportStream::isFilteringSuspended() const {
    ZidadMutexLock lock(m_mutex);
    return m_filterManager && m_filterManager->isFilteringSuspended();
}

bool DsmccTransportStream::setServiceLevelSignalFilter() {
    ZidadMutexLock lock(m_mutex);
    DsmccElementaryStreamList none;
    return m_filterManager->startHooverAlwaysForAllSections(none, m_session->serviceLevelSignal());
}

void* DsmccTransportStream::requestSectionFilter(DIRU_FilterDescription& description) {
    return requestSectionFilter(description, m_consumer);
}

void* DsmccTransportStream::requestSectionFilter(DIRU_FilterDescription& description,
                                                 AnyDiruSectionConsumer* consumer) {
    description.userData = consumer;
    return DiruSectionAcquisition::requestSectionFilter(m_host, m_sourceId, description);
}

int DsmccTransportStream::cancelSectionFilter(void* filter) { return filter ? m_host.cancelFilter(filter) : 0; }

unsigned DsmccTransportStream::lookupAssociationTagInPmt(unsigned tag, bool lock) {
    if (lock) m_mutex.lock();
    unsigned pid = 0x2000;
    for (auto& stream : m_streams) {
        pid = stream->getPidFromAssociationTag(tag);
        if (pid != 0x2000) break;
    }
    if (lock) m_mutex.unlock();
    return pid;
}

DsmccSectionConsumer* DsmccTransportStream::createSectionConsumer(AnyDsmccSectionProcessor* processor) {
    if (!m_queue) return nullptr;
    return new (std::nothrow) DsmccSectionConsumer(m_buffers, processor, *m_queue);
}

void DsmccTransportStream::destroySectionConsumer(DsmccSectionConsumer* consumer, bool deferred) {
    if (!consumer) return;
    if (deferred && m_queue) {
        ZIDAD_Message message;
        message.word[0] = kDsmccDestroySectionConsumer;
        message.word[1] = reinterpret_cast<uintptr_t>(this);
        message.word[2] = reinterpret_cast<uintptr_t>(consumer);
        if (m_queue->sendMessage(message, 0)) return;
    }
    delete consumer;
}

ElementaryStream* DsmccTransportStream::getElementaryStream(unsigned pid) {
    if (pid == 0) return nullptr;
    for (auto& stream : m_streams)
        if (stream->GetPid() == pid) return stream.get();
    return nullptr;
}

void DsmccTransportStream::clearElementaryStreamList() {
    ZidadMutexLock lock(m_mutex);
    clearElementaryStreamListWithLock();
}

void DsmccTransportStream::clearElementaryStreamListWithLock() {
    for (auto& stream : m_streams)
        if (stream->sectionFilter()) cancelSectionFilter(stream->sectionFilter());
    m_streams.clear();
}

bool DsmccTransportStream::getBootPid(unsigned& pid) {
    ZidadMutexLock lock(m_mutex);
    for (auto& stream : m_streams) {
        if (stream->isBootPid()) {
            pid = stream->GetPid();
            return true;
        }
    }
    return false;
}

bool DsmccTransportStream::registerPmtObserver() { return m_notifier && m_notifier->registerPmtObserver(); }

void DsmccTransportStream::deregisterPmtObserver() {
    if (m_notifier) m_notifier->deregisterPmtObserver();
}

void DsmccTransportStream::requestPmtForService(int serviceId) {
    if (m_notifier) m_notifier->requestPmtForService(serviceId);
}

void DsmccTransportStream::processChangedPmt(std::vector<unsigned char> pmt) {
    if (m_pmtStore) m_pmtStore->processChangedPmt(std::move(pmt));
}

void DsmccTransportStream::clearAllPmts() {
    if (m_pmtStore) m_pmtStore->clearAllPmts();
}

unsigned DsmccTransportStream::getNumberOfStoredPmts() const {
    return m_pmtStore ? m_pmtStore->getNumberOfStoredPmts() : 0;
}

Module* DsmccTransportStream::findModule(unsigned moduleId, unsigned pid) {
    ElementaryStream* stream = getElementaryStream(pid);
    return stream ? stream->FindModule(moduleId) : nullptr;
}

Module* DsmccTransportStream::createModule(AnyModuleCarousel&, unsigned moduleId, unsigned pid) {
    ElementaryStream* stream = getElementaryStream(pid);
    return stream ? stream->CreateModule(moduleId) : nullptr;
}

bool DsmccTransportStream::deleteModule(unsigned moduleId, unsigned pid) {
    ElementaryStream* stream = getElementaryStream(pid);
    return stream && stream->DeleteModule(moduleId);
}

bool DsmccTransportStream::visitCache(DSMCC_Visitor& visitor) {
    bool result = true;
    for (auto& stream : m_streams) result = stream->Accept(visitor);
    return result;
}
