/*
 * Selects the upper-half table of an ISO/IEC 8859 part for convertToUnicode to index.
 */
#include "slx/core/ISO8859.h"

#include "slx/core/ISO8859Tables.h"

bool Unicode::ISO8859::initialise(unsigned part) {
    static const unsigned short* const TABLES[] = {
        nullptr,
        ISO8859Tables::PART_1,  ISO8859Tables::PART_2,  ISO8859Tables::PART_3,  ISO8859Tables::PART_4,
        ISO8859Tables::PART_5,  ISO8859Tables::PART_6,  ISO8859Tables::PART_7,  ISO8859Tables::PART_8,
        ISO8859Tables::PART_9,  ISO8859Tables::PART_10, ISO8859Tables::PART_11, nullptr,
        ISO8859Tables::PART_13, ISO8859Tables::PART_14, ISO8859Tables::PART_15, ISO8859Tables::PART_16,
    };
    // Null slots at 0 and 12 keep index and part number equal; a failed call also drops the table
    // selected before.
    m_upper = part < sizeof TABLES / sizeof TABLES[0] ? TABLES[part] : nullptr;
    return m_upper != nullptr;
}
