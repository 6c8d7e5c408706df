// FilterManager: the section filter policy of one transport stream. By default every data stream
// (not a stream-descriptor stream, carousel type not 2) is collected whole ("hoover always");
// control-only and per-module filters are used only when the module cache has exceeded its limit,
// a download runs, or the host asks for target-specific modules. While filtering is suspended no
// filter is started; stop operations still act. Called with the transport stream's mutex held.
#ifndef SLX_DSMCC_FILTERMANAGER_H
#define SLX_DSMCC_FILTERMANAGER_H

#include "slx/dsmcc/DsmccElementaryStreamList.h"

class AnyDiruHost;
class AnySectionFilterSource;
class ServiceLevelSignal;

class FilterManager {
public:
    FilterManager(AnySectionFilterSource& transportStream, AnyDiruHost& host)
        : m_transportStream(transportStream), m_host(host) {}

    // Reads the host's target-specific setting and returns it.
    bool initialise();

    bool startHooverAlwaysForAllSections(DsmccElementaryStreamList& list, ServiceLevelSignal* sls);
    bool startHooverForControlSections(DsmccElementaryStreamList& list, ServiceLevelSignal* sls, bool cacheExceeded,
                                       bool download);
    bool startHooverForAllSections(DsmccElementaryStreamList& list, ServiceLevelSignal* sls, bool cacheExceeded,
                                   bool download);
    bool stopHooverForSections(DsmccElementaryStreamList& list, bool cacheExceeded, bool download);
    bool startTargettingForModuleSections(DsmccElementaryStreamList& list, bool cacheExceeded, bool download,
                                          unsigned moduleId, unsigned pid);
    bool stopTargettingForModuleSections(DsmccElementaryStreamList& list, bool cacheExceeded, bool download,
                                         unsigned pid);
    bool cancelAllFilters(DsmccElementaryStreamList& list, ServiceLevelSignal* sls);
    bool suspendFilters(DsmccElementaryStreamList& list, ServiceLevelSignal* sls, bool download);
    bool resumeHooverAlwaysFilters(DsmccElementaryStreamList& list, ServiceLevelSignal* sls, bool download);

    bool isFilteringSuspended() const { return m_suspended; }
    bool targetSpecificModules() const { return m_targetSpecific; }

    static bool isDataStream(const ElementaryStream& stream) {
        return !stream.isStreamDescriptorStream() && stream.carouselType() != 2;
    }

private:
    void cancelStream(ElementaryStream& stream);
    void cancelStreams(DsmccElementaryStreamList& list);
    void cancelAll(DsmccElementaryStreamList& list, ServiceLevelSignal* sls);
    // A filter on the stream's PID for the table id (any when tableId < 0) and extension.
    bool requestFor(ElementaryStream& stream, int tableId, int extension);
    bool targetedModeOff(bool cacheExceeded) const { return !m_targetSpecific && !cacheExceeded; }

    AnySectionFilterSource& m_transportStream;
    AnyDiruHost& m_host;
    bool m_targetSpecific = false;
    bool m_suspended = false;
};

#endif
