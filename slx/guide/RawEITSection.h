// RawEITSection: the view of one received EIT section (PID 0x12): the section header, the ids of
// its service (service id as table id extension, transport stream id at bytes 8-9, original
// network id at bytes 10-11), its segment, and the event loop from byte 14 up to the CRC. It
// copies nothing; the bytes must outlive it. Bytes beyond a whole section read as 0.
#ifndef SLX_RAWEITSECTION_H
#define SLX_RAWEITSECTION_H

#include "slx/guide/EITSectionConstIterator.h"
#include "slx/tables/RawSection.h"

class RawEITSection : public RawSection {
public:
    enum : unsigned {
        EIT_PID = 0x12,
        PF_ACTUAL = 0x4E,
        PF_OTHER = 0x4F,
        SCHEDULE_ACTUAL_FIRST = 0x50,
        SCHEDULE_OTHER_FIRST = 0x60,
        LAST_EIT_TABLE = 0x6F,
        EVENT_LOOP = 14,
        CRC_SIZE = 4,
        SMALLEST_WITH_EVENT = 24,
        NO_SEGMENT = 0xFFFF
    };

    explicit RawEITSection(const unsigned char* section) : RawSection(EIT_PID, section) { locateEventLoop(); }
    // A section in a buffer of known size (tests, files, fuzzing).
    RawEITSection(const unsigned char* section, unsigned available) : RawSection(EIT_PID, section, available) {
        locateEventLoop();
    }

    EITSectionConstIterator begin() const { return EITSectionConstIterator(m_loopStart, m_loopEnd); }
    EITSectionConstIterator end() const { return EITSectionConstIterator(m_loopEnd, m_loopEnd); }

    // Whole, with section syntax and current/next indicators set, and a table id 0x4E-0x6F.
    bool isValid() const;
    bool isActual() const;
    bool isNowNext() const;
    // Shorter than 24 bytes in all: no room for one event.
    bool isEmpty() const { return length() < SMALLEST_WITH_EVENT; }

    unsigned serviceId() const { return tidxt(); }
    unsigned transportStreamId() const { return uint16At(8); }
    unsigned originalNetworkId() const { return uint16At(10); }
    // p/f: the section number; schedule: (table - first of its kind) x 32 + section number / 8;
    // NO_SEGMENT for table ids from 0x70.
    unsigned segmentNumber() const;

    // The segment number of a table id and section number, as above.
    static unsigned segmentOf(unsigned tableId, unsigned sectionNo);

private:
    // The event loop runs from byte 14 to the CRC; a section too short (or not whole) has none.
    void locateEventLoop() {
        const unsigned char* data = body();
        if (data == nullptr || !isWhole() || length() < EVENT_LOOP + CRC_SIZE) {
            m_loopStart = m_loopEnd = data;
            return;
        }
        m_loopStart = data + EVENT_LOOP;
        m_loopEnd = data + length() - CRC_SIZE;
    }
    unsigned uint16At(unsigned offset) const;

    const unsigned char* m_loopStart;
    const unsigned char* m_loopEnd;
};

#endif
