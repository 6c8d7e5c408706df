#include "slx/guide/RawEITSection.h"

#include "slx/tables/Subtable.h"

RawEITSection::RawEITSection(const unsigned char* section) : RawSection(EIT_PID, section) { locateEventLoop(); }

RawEITSection::RawEITSection(const unsigned char* section, unsigned available) : RawSection(EIT_PID, section, available) {
    locateEventLoop();
}

// The event loop runs from byte 14 to the CRC; a section too short (or not whole) has none.
void RawEITSection::locateEventLoop() {
    const unsigned char* data = body();
    if (data == nullptr || !isWhole() || length() < EVENT_LOOP + CRC_SIZE) {
        m_loopStart = m_loopEnd = data;
        return;
    }
    m_loopStart = data + EVENT_LOOP;
    m_loopEnd = data + length() - CRC_SIZE;
}

unsigned RawEITSection::uint16At(unsigned offset) const {
    if (body() == nullptr || !isWhole() || offset + 2 > length()) return 0;
    return body()[offset] << 8 | body()[offset + 1];
}

bool RawEITSection::isValid() const {
    if (!isWhole() || !Subtable::isValidSection(*this)) return false;
    unsigned t = tid();
    return t >= PF_ACTUAL && t <= LAST_EIT_TABLE;
}

bool RawEITSection::isActual() const {
    unsigned t = tid();
    return t == PF_ACTUAL || (t >= SCHEDULE_ACTUAL_FIRST && t < SCHEDULE_OTHER_FIRST);
}

bool RawEITSection::isNowNext() const { return tid() == PF_ACTUAL || tid() == PF_OTHER; }

unsigned RawEITSection::segmentOf(unsigned t, unsigned sectionNo) {
    if (t == PF_ACTUAL || t == PF_OTHER) return sectionNo;
    if (t >= SCHEDULE_ACTUAL_FIRST && t < SCHEDULE_OTHER_FIRST) return (t - SCHEDULE_ACTUAL_FIRST) * 32 + sectionNo / 8;
    if (t >= SCHEDULE_OTHER_FIRST && t <= LAST_EIT_TABLE) return (t - SCHEDULE_OTHER_FIRST) * 32 + sectionNo / 8;
    return NO_SEGMENT;
}

unsigned RawEITSection::segmentNumber() const { return segmentOf(tid(), sectionNo()); }
