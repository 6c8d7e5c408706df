// FirstPmtDescriptorLoop: the deferred association tags (descriptor 0x15) of the PMT's first
// descriptor loop: which association tags stand for streams of another service, and which.
#ifndef SLX_DSMCC_FIRSTPMTDESCRIPTORLOOP_H
#define SLX_DSMCC_FIRSTPMTDESCRIPTORLOOP_H

#include "slx/core/DIRU_DVBService.h"

#include <vector>

class FirstPmtDescriptorLoop {
public:
    struct DeferredAssocTagsEntry {
        int originalNetworkId = -1;
        int transportStreamId = -1;
        int serviceId = -1;
        std::vector<unsigned> tags;
    };

    // The loop of a PMT version; the same version as last time changes nothing. A descriptor
    // that runs past the loop, or whose fields run past the descriptor, ends the walk.
    void process(unsigned version, const unsigned char* descriptors, unsigned length);
    // The service of the first entry carrying the tag (network id -1, transport stream id -1 for
    // 0); false with all four -1 when none.
    bool lookupAssociationTag(unsigned tag, DIRU_DVBService& service) const;
    void clear() {
        m_entries.clear();
        m_version = 0xFFFF;
    }
    const std::vector<DeferredAssocTagsEntry>& entries() const { return m_entries; }

private:
    unsigned m_version = 0xFFFF;
    std::vector<DeferredAssocTagsEntry> m_entries;
};

#endif
