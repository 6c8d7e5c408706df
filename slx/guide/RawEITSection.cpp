/*
 * Reads header fields of an EIT section and works out which table kind and segment it belongs to.
 */
#include "slx/guide/RawEITSection.h"

#include "slx/tables/Subtable.h"

unsigned RawEITSection::uint16At(unsigned offset) const {
    // Both bytes must lie inside the section, so offset 8 needs a length of at least 10.
    if (body() == nullptr || !isWhole() || offset + 2 > length()) return 0;
    // High byte first: 0x12, 0x34 gives 0x1234.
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
    // Eight sections make a segment and 256 sections a table, hence 32 segments per table: table
    // 0x51, section 20 gives 32 + 2 = 34.
    if (t >= SCHEDULE_ACTUAL_FIRST && t < SCHEDULE_OTHER_FIRST) return (t - SCHEDULE_ACTUAL_FIRST) * 32 + sectionNo / 8;
    if (t >= SCHEDULE_OTHER_FIRST && t <= LAST_EIT_TABLE) return (t - SCHEDULE_OTHER_FIRST) * 32 + sectionNo / 8;
    return NO_SEGMENT;
}

unsigned RawEITSection::segmentNumber() const { return segmentOf(tid(), sectionNo()); }
