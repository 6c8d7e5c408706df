// EITSectionConstIterator: walks the event loop of a received EIT section, one event entry at a
// time (EN 300 468: event id, start MJD and BCD time, BCD duration, running status, free CA mode
// and the 12-bit descriptor loop length, then the descriptors). Its position never passes the
// end of the event loop. Made by RawEITSection::begin and end; good while the section's bytes are.
#ifndef SLX_EITSECTIONCONSTITERATOR_H
#define SLX_EITSECTIONCONSTITERATOR_H

#include "slx/guide/EITEventDescriptorList.h"
#include "slx/guide/EITEventKey.h"
#include "slx/guide/EITEventTimeRange.h"

class EITSectionConstIterator {
public:
    enum : unsigned { ENTRY_HEADER = 12, LOOP_OFFSET = 10 };

    EITSectionConstIterator(const unsigned char* position, const unsigned char* end) : m_position(position), m_end(end) {}

    unsigned short id() const { return static_cast<unsigned short>(m_position[0] << 8 | m_position[1]); }
    EITEventTimeRange timeRange() const { return EITEventTimeRange(m_position + 2); }
    RunningStatus runningStatus() const;
    bool hasScrambledComponents() const { return (m_position[LOOP_OFFSET] & 0x10) != 0; }
    EITEventDescriptorList descriptors() const { return EITEventDescriptorList(m_position + LOOP_OFFSET); }
    bool isEmpty() const { return descriptors().isEmpty(); }
    // 10 plus the loop with its header, cut at the end of the event loop.
    unsigned length() const {
        unsigned whole = LOOP_OFFSET + descriptors().length();
        return whole < remaining() ? whole : remaining();
    }
    // Valid time bytes and a valid descriptor loop that lies wholly inside the event loop.
    bool isValid() const;

    EITSectionConstIterator& operator++() {
        if (remaining() < LOOP_OFFSET || remaining() < ENTRY_HEADER) {
            m_position = m_end;
        } else {
            m_position += length();
        }
        return *this;
    }
    bool operator==(const EITSectionConstIterator& o) const { return m_position == o.m_position && m_end == o.m_end; }
    bool operator!=(const EITSectionConstIterator& o) const { return !(*this == o); }

private:
    unsigned remaining() const { return static_cast<unsigned>(m_end - m_position); }

    const unsigned char* m_position;
    const unsigned char* m_end;
};

#endif
