// DisplaySet: the segments of one display set as the renderer gathers them, decides acceptance
// by the acquisition state and page state, and hands to the Subtitler. The segment views point
// into the decoder's ring; the set also keeps the order of every ring block it was given, so that
// a block it drops goes back to the ring at once when it is the oldest outstanding one, and the
// rest when the set is reset. Used by the renderer thread only.
#ifndef SLX_AV_SUBTITLE_DISPLAYSET_H
#define SLX_AV_SUBTITLE_DISPLAYSET_H

#include "slx/av/subtitle/SubtitleSegments.h"

#include <cstdint>
#include <deque>

class CircBuf;

class DisplaySet {
public:
    enum { MAX_REGIONS = 8, MAX_CLUTS = 8 };
    // What a segment means to the renderer.
    enum Result { EPOCH_START = 0, END_OF_SET = 1, NOTHING = 2 };

    DisplaySet();

    // Gives every block the set holds back to the ring; clears counts, the display definition
    // and the end flag. The latest page composition, start time and time-out stay.
    void reset(CircBuf& ring);
    // Forgets the blocks without giving them back (the ring was emptied as a whole).
    void forgetBlocks();
    // Takes one segment (its body in the ring, length bytes; type 0 is a block only to give back)
    // received at now (milliseconds); ring is where dropped blocks go.
    unsigned decodeSegment(unsigned type, const uint8_t* body, unsigned length, bool acquired, uint32_t now,
                           CircBuf* ring);

    uint32_t pts() const { return m_pts; }
    void setPts(uint32_t pts) { m_pts = pts; }
    bool hasPendingPage() const { return m_pendingCount > 0; }
    const PCS& pendingPage() const { return m_pending; }
    void setPendingPage(const PCS& pcs) {
        m_pending = pcs;
        m_pendingCount = pcs.present() ? 1 : 0;
    }
    void clearPendingPage() {
        m_pending.clear();
        m_pendingCount = 0;
    }
    const PCS& latestPage() const { return m_latest; }
    const DDS& dds() const { return m_dds; }
    unsigned regionCount() const { return m_rcsCount; }
    const RCS& region(unsigned i) const { return m_rcs[i]; }
    unsigned clutCount() const { return m_cdsCount; }
    const CDS& clut(unsigned i) const { return m_cds[i]; }
    const ODSList& objects() const { return m_ods; }
    bool endOfDisplaySet() const { return m_end; }

    uint32_t latestPageStartTime() const { return m_startTime; }
    void setLatestPageStartTime(uint32_t ms) { m_startTime = ms; }
    unsigned latestPageTimeOut() const { return m_timeOut; }
    void setLatestPageTimeOut(unsigned seconds) { m_timeOut = seconds; }

private:
    struct Block {
        const uint8_t* body;
        unsigned size;
        bool held;
    };
    void track(const uint8_t* body, unsigned size);
    // The block is not referred to any more.
    void drop(const uint8_t* body, CircBuf* ring);

    uint32_t m_pts;
    PCS m_pending;
    unsigned m_pendingCount;
    PCS m_latest;
    DDS m_dds;
    RCS m_rcs[MAX_REGIONS];
    unsigned m_rcsCount;
    CDS m_cds[MAX_CLUTS];
    unsigned m_cdsCount;
    ODSList m_ods;
    bool m_end;
    uint32_t m_startTime;
    unsigned m_timeOut;
    std::deque<Block> m_blocks;
};

#endif
