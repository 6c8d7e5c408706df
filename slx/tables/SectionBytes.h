// Reading a byte of a section beyond its header through the AnySection interface, for the table
// checks that look past byte 7 (an SDT's original network id, an RCT's flag bit): 0 for a byte
// at or beyond the section's length, and for every byte of a received section whose buffer does
// not hold the whole section.
#ifndef SLX_SECTIONBYTES_H
#define SLX_SECTIONBYTES_H

#include "slx/tables/AnySection.h"
#include "slx/tables/RawSection.h"

namespace SectionBytes {

inline unsigned byteAt(const AnySection& section, unsigned index) {
    if (section.body() == nullptr || index >= section.length()) return 0;
    const RawSection* raw = dynamic_cast<const RawSection*>(&section);
    if (raw != nullptr && !raw->isWhole()) return 0;
    return section[index];
}

}  // namespace SectionBytes

#endif
