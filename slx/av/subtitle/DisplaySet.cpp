/*
 * Files segments into slots by type and books the ring block that each non-empty one came in. A
 * set fills in a fixed order: page, regions, CLUTs, then objects; once a later kind has arrived,
 * an earlier one is refused and its block dropped. Blocks leave the queue only from its front, so
 * the ring gets them back in the order they were tracked.
 */
#include "slx/av/subtitle/DisplaySet.h"

#include "utilities/CircBuf.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("subtitle/displayset", false);

DisplaySet::DisplaySet()
    : m_pts(0), m_pendingCount(0), m_rcsCount(0), m_cdsCount(0), m_end(false), m_startTime(0), m_timeOut(0) {}

void DisplaySet::reset(CircBuf& ring) {
    // Dropped blocks still queued behind a held one are counted too: drop() removes an entry as it
    // frees it, so no block is freed twice.
    for (const Block& block : m_blocks) ring.free(block.size);
    forgetBlocks();
}

void DisplaySet::forgetBlocks() {
    m_blocks.clear();
    m_pending.clear();
    m_pendingCount = 0;
    m_latest.clear();
    m_dds = DDS();
    // The region and CLUT arrays keep their old entries; the zero count puts them out of use.
    m_rcsCount = 0;
    m_cdsCount = 0;
    m_ods.clear();
    m_end = false;
}

void DisplaySet::track(const uint8_t* body, unsigned size) {
    if (body != nullptr && size > 0) m_blocks.push_back(Block{body, size, true});
}

void DisplaySet::drop(const uint8_t* body, CircBuf* ring) {
    if (body == nullptr) return;
    for (Block& block : m_blocks) {
        if (block.body == body && block.held) {
            block.held = false;
            break;
        }
    }
    // With A, B and C held, dropping B only marks it; dropping A then frees A and B and stops at
    // C.
    while (!m_blocks.empty() && !m_blocks.front().held) {
        if (ring) ring->free(m_blocks.front().size);
        m_blocks.pop_front();
    }
}

unsigned DisplaySet::decodeSegment(unsigned type, const uint8_t* body, unsigned length, bool acquired, uint32_t now,
                                   CircBuf* ring) {
    track(body, length);
    switch (type) {
        case dvbsubtitles::PAGE_COMPOSITION: {
            if (m_pendingCount > 0 || m_rcsCount > 0 || m_cdsCount > 0 || m_ods.count() > 0) break;
            // The page it replaces as the latest is referred to no more.
            const uint8_t* previous = m_latest.body();
            m_latest.init(body, length, now);
            if (previous != body) drop(previous, ring);
            unsigned state = m_latest.state();
            // The page is already in m_latest at this return but is not pending.
            if (state == 2) return EPOCH_START;
            if (state == 1 && !acquired) return EPOCH_START;
            if (!acquired) return NOTHING;
            // A page with time-out 0 becomes the latest one without becoming pending.
            if (m_latest.timeOut() != 0) {
                m_pending = m_latest;
                m_pendingCount = 1;
                m_startTime = now;
                m_timeOut = m_latest.timeOut();
            }
            return NOTHING;
        }
        case dvbsubtitles::REGION_COMPOSITION: {
            if (!acquired || m_rcsCount >= MAX_REGIONS || m_cdsCount > 0 || m_ods.count() > 0) break;
            bool duplicate = false;
            for (unsigned i = 0; i < m_rcsCount; ++i)
                if (length > 0 && m_rcs[i].id() == body[0]) duplicate = true;
            // A repeated region id still takes a slot, marked as a duplicate.
            m_rcs[m_rcsCount++].init(body, length, duplicate);
            return NOTHING;
        }
        case dvbsubtitles::CLUT_DEFINITION:
            if (!acquired || m_cdsCount >= MAX_CLUTS || m_ods.count() > 0) break;
            m_cds[m_cdsCount++] = CDS(body, length);
            return NOTHING;
        case dvbsubtitles::OBJECT_DATA:
            if (!acquired || !m_ods.add(ODS(body, length))) break;
            return NOTHING;
        case dvbsubtitles::DISPLAY_DEFINITION:
            // Before acquisition the first display definition stays; afterwards a new one replaces
            // it.
            if (!acquired && m_dds.present()) break;
            drop(m_dds.body(), ring);
            m_dds = DDS(body, length);
            return NOTHING;
        case dvbsubtitles::END_OF_DISPLAY_SET:
            if (!acquired) return NOTHING;
            m_end = true;
            return END_OF_SET;
        default:
            break;
    }
    // Dropped: its ring space goes back as soon as the blocks before it have gone.
    drop(body, ring);
    return NOTHING;
}
