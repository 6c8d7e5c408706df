// PtsTracker: the timestamps of the PES packets of an elementary stream, each kept with the
// stream position where its PES's payload began. An access unit (a picture or an audio frame)
// takes the timestamp of the last PES that began at or before its own start, as MPEG systems
// assign them; older ones are dropped.
#ifndef PLATFORM_CHIP_PTSTRACKER_H
#define PLATFORM_CHIP_PTSTRACKER_H

#include <cstdint>
#include <deque>

class PtsTracker {
public:
    enum { MAX_PENDING = 64 };

    void add(uint64_t position, uint64_t pts);
    // The timestamp for a unit starting at position; false when no PES with one began before it
    // since the last unit took one.
    bool take(uint64_t position, uint64_t* pts);
    void reset() { m_pending.clear(); }

private:
    struct Entry {
        uint64_t position;
        uint64_t pts;
    };
    std::deque<Entry> m_pending;
};

#endif
