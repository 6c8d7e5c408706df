#include "slx/tables/RawSection.h"

#include "slx/tables/SectionCrc.h"

// The section's bytes plus the view itself.
unsigned RawSection::memoryUsage() const {
    return length() + static_cast<unsigned>(sizeof(RawSection));
}

bool RawSection::crcCheckPasses() const {
    if (!isWhole()) return false;
    return SectionCrc::registerAfter(m_data, length()) == 0;
}
