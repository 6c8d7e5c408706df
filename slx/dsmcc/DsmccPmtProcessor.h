// DsmccPmtProcessor: turns the PMT of the current service into the carousel elementary streams
// (carousel types, component tags, carousel ids, boot priorities, the MHEG boot stream with its
// network and service boot information), chooses the boot stream and compares the new list with
// the one in use. Every loop of the PMT is bounded by the one that encloses it: an entry or a
// descriptor that runs past its end ends that loop.
#ifndef SLX_DSMCC_DSMCCPMTPROCESSOR_H
#define SLX_DSMCC_DSMCCPMTPROCESSOR_H

#include "slx/dsmcc/DsmccElementaryStreamList.h"
#include "slx/dsmcc/FirstPmtDescriptorLoop.h"
#include "slx/dsmcc/ServiceBootInfo.h"

#include <vector>

class AnyDiruHost;
class AnyDsmccPmtContext;
class NetworkBootInfo;
class PreferredBootPidSelector;
class ServiceLevelSignal;
class UkMhegPmtProcessor;

class DsmccPmtProcessor {
public:
    enum carouselType {
        kNoCarousel = 0,
        kDvbSsu = 1,
        kDvbSsuWithUnt = 2,
        kUkOverAirDownload = 3,
        kUkMheg = 4,
        kHbbTV = 5,
        kDvbObjectCarousel = 6,
    };
    enum Comparison { kUnchanged = 0, kBootPidMoved = 2, kDifferent = 4 };

    // False when the selector or the MHEG processor is missing.
    bool initialise(AnyDsmccPmtContext* context, const PreferredBootPidSelector* selector,
                    const UkMhegPmtProcessor* mhegProcessor);

    // Builds newList from the PMT, compares it with currentList and returns the comparison.
    int processPmtForCurrentService(const std::vector<unsigned char>& pmt, DsmccElementaryStreamList& currentList,
                                    DsmccElementaryStreamList& newList, unsigned& bootPid, bool& bootSelectionMade,
                                    ServiceBootInfo& serviceBootInfo, bool& mhegBootFound, bool& mhegCarouselIdFound,
                                    unsigned& carouselId, ServiceLevelSignal* sls = nullptr);
    // Whether a boot PID selection is wanted.
    bool extractDataPidsFromPmt(unsigned version, const std::vector<unsigned char>& pmt,
                                DsmccElementaryStreamList& newList, ServiceBootInfo& serviceBootInfo,
                                bool& mhegBootFound, bool& mhegCarouselIdFound, unsigned& carouselId);
    static int mergeElementaryStreamLists(DsmccElementaryStreamList& current, DsmccElementaryStreamList& newList,
                                          unsigned& bootPid, ServiceLevelSignal* sls);

    void clearCurrentServicePmtInfo() {
        m_firstLoop.clear();
        m_pmtProcessed = false;
    }
    bool isPmtProcessed() const { return m_pmtProcessed; }
    void setPmtProcessed(bool flag) { m_pmtProcessed = flag; }
    bool lookupDeferredAssociationTag(unsigned tag, DIRU_DVBService& service) const {
        return m_firstLoop.lookupAssociationTag(tag, service);
    }

    // The SSU information of a data broadcast id descriptor 0x000A (tag and length included,
    // descriptorLength bytes): the type of the first acceptable entry (1 or 2); false when none.
    static bool processSSUinfoStruct(AnyDiruHost& host, const unsigned char* descriptor, unsigned descriptorLength,
                                     int& type);
    // The first stream of the PMT with SSU (type 1 or 2) or UK over-air download (type 3)
    // signalling; false when none or not a PMT.
    static bool searchForSoftwareUpdateSignalling(AnyDiruHost& host, const std::vector<unsigned char>& pmt,
                                                  unsigned& programNumber, int& type, unsigned& pid);

private:
    static int mergeElementaryStreamEntry(ElementaryStream& current, DsmccElementaryStreamList& newList,
                                          unsigned& bootPid, ServiceLevelSignal* sls);

    AnyDsmccPmtContext* m_context = nullptr;
    const PreferredBootPidSelector* m_selector = nullptr;
    const UkMhegPmtProcessor* m_mhegProcessor = nullptr;
    FirstPmtDescriptorLoop m_firstLoop;
    bool m_pmtProcessed = false;
};

#endif
