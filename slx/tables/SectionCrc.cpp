#include "slx/tables/SectionCrc.h"

#include "utilities/QuoltCrc.h"

// The section CRC is the system's one CRC-32 (utilities/QuoltCrc.h) started from 0xFFFFFFFF.
unsigned SectionCrc::registerAfter(const unsigned char* bytes, unsigned n) {
    return static_cast<unsigned>(Quolt_CalculateCrcValue(0xFFFFFFFFul, bytes, n) & 0xFFFFFFFFul);
}
