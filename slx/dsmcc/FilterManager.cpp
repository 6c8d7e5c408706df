#include "slx/dsmcc/FilterManager.h"

#include "slx/dsmcc/AnyDiruHost.h"
#include "slx/dsmcc/AnySectionFilterSource.h"
#include "slx/dsmcc/ServiceLevelSignal.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("dsmcc_filters", false);

bool FilterManager::initialise() {
    m_targetSpecific = m_host.dsmccTargetSpecificModules() != 0;
    return m_targetSpecific;
}

void FilterManager::cancelStream(ElementaryStream& stream) {
    if (!stream.sectionFilter()) return;
    m_transportStream.cancelSectionFilter(stream.sectionFilter());
    stream.setSectionFilter(nullptr);
}

void FilterManager::cancelStreams(DsmccElementaryStreamList& list) {
    for (auto& stream : list) cancelStream(*stream);
}

void FilterManager::cancelAll(DsmccElementaryStreamList& list, ServiceLevelSignal* sls) {
    cancelStreams(list);
    if (sls) sls->cancelServiceLevelSignalFilter();
}

bool FilterManager::requestFor(ElementaryStream& stream, int tableId, int extension) {
    DIRU_FilterDescription description;
    description.pid = stream.GetPid();
    description.tableIdAny = tableId < 0 ? 1 : 0;
    description.tableId = tableId < 0 ? 0 : unsigned(tableId);
    description.extensionAny = extension < 0 ? 1 : 0;
    description.tableIdExtension = extension < 0 ? 0 : unsigned(extension);
    description.versionAny = 1;
    void* filter = m_transportStream.requestSectionFilter(description);
    stream.setSectionFilter(filter);
    if (!filter)
        trace_output(&s_tracer, 4, 1, 0, trace_string("filter on PID 0x%x refused\n", stream.GetPid()));
    return filter != nullptr;
}

bool FilterManager::startHooverAlwaysForAllSections(DsmccElementaryStreamList& list, ServiceLevelSignal* sls) {
    if (m_suspended) return true;
    bool result = true;
    for (auto& stream : list) {
        if (!isDataStream(*stream)) continue;
        cancelStream(*stream);
        if (!requestFor(*stream, -1, -1)) result = false;
    }
    if (sls) sls->setServiceLevelSignalFilter();
    return result;
}

bool FilterManager::startHooverForControlSections(DsmccElementaryStreamList& list, ServiceLevelSignal* sls,
                                                  bool cacheExceeded, bool download) {
    if (m_suspended || (targetedModeOff(cacheExceeded) && !download)) return true;
    cancelAll(list, sls);
    bool result = true;
    for (auto& stream : list)
        if (isDataStream(*stream) && !requestFor(*stream, 0x3B, -1)) result = false;
    if (sls) sls->setServiceLevelSignalFilter();
    return result;
}

bool FilterManager::startHooverForAllSections(DsmccElementaryStreamList& list, ServiceLevelSignal* sls,
                                              bool cacheExceeded, bool download) {
    if (m_suspended || download || targetedModeOff(cacheExceeded)) return true;
    cancelAll(list, sls);
    return startHooverAlwaysForAllSections(list, sls);
}

bool FilterManager::stopHooverForSections(DsmccElementaryStreamList& list, bool cacheExceeded, bool download) {
    if (targetedModeOff(cacheExceeded) && !download) return false;
    cancelStreams(list);
    return true;
}

bool FilterManager::startTargettingForModuleSections(DsmccElementaryStreamList& list, bool cacheExceeded,
                                                     bool download, unsigned moduleId, unsigned pid) {
    if (m_suspended || (!download && targetedModeOff(cacheExceeded))) return true;
    cancelStreams(list);
    for (auto& stream : list)
        if (stream->GetPid() == pid && !stream->isStreamDescriptorStream())
            return requestFor(*stream, 0x3C, int(moduleId & 0xFFFF));
    return true;
}

bool FilterManager::stopTargettingForModuleSections(DsmccElementaryStreamList& list, bool cacheExceeded,
                                                    bool download, unsigned pid) {
    if (targetedModeOff(cacheExceeded)) return false;
    if (download) return true;
    for (auto& stream : list) {
        if (stream->GetPid() == pid && stream->sectionFilter()) {
            cancelStream(*stream);
            break;
        }
    }
    return true;
}

bool FilterManager::cancelAllFilters(DsmccElementaryStreamList& list, ServiceLevelSignal* sls) {
    cancelAll(list, sls);
    return true;
}

bool FilterManager::suspendFilters(DsmccElementaryStreamList& list, ServiceLevelSignal* sls, bool download) {
    if (m_suspended) return true;
    if (!download) cancelAll(list, sls);
    m_suspended = true;
    return true;
}

bool FilterManager::resumeHooverAlwaysFilters(DsmccElementaryStreamList& list, ServiceLevelSignal* sls, bool download) {
    if (!m_suspended) return false;
    m_suspended = false;
    if (!m_targetSpecific && !download) return startHooverAlwaysForAllSections(list, sls);
    return true;
}
