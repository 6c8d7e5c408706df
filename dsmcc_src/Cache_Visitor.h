// Cache_Visitor: one stage of a cache-full pass: collects the modules that may be evicted under
// the stage's criteria (newest candidate first) until their bytes reach the target. A module with
// an open file or a lock, one a lookup is reading, one that holds nothing, one its carousel wants, and the service
// gateway's module are never candidates.
#ifndef DSMCC_SRC_CACHE_VISITOR_H
#define DSMCC_SRC_CACHE_VISITOR_H

#include "dsmcc_src/DSMCC_Visitor.h"

#include <deque>

class Cache_Visitor : public DSMCC_Visitor {
public:
    Cache_Visitor(unsigned target, unsigned minBytes, unsigned maxUsage, unsigned minIdleMs, unsigned maxBlocks)
        : m_target(target), m_minBytes(minBytes), m_maxUsage(maxUsage), m_minIdleMs(minIdleMs), m_maxBlocks(maxBlocks) {}

    bool Visit(BIOP_StreamMessage&) override { return false; }
    bool Visit(BIOP_StreamEventMessage&) override { return false; }
    bool Visit(BIOP_File&) override { return false; }
    bool Visit(BIOP_Directory&) override { return false; }
    // Adds the module when it qualifies; answers whether the target is still not reached.
    bool Visit(Module& module, AnyModuleCarousel* carousel) override;

    unsigned BytesReclaimed() const { return m_reclaimed; }
    const std::deque<Module*>& candidates() const { return m_candidates; }

private:
    std::deque<Module*> m_candidates;
    unsigned m_reclaimed = 0;
    unsigned m_target, m_minBytes, m_maxUsage, m_minIdleMs, m_maxBlocks;
};

#endif
