// The descriptor loop that follows the header of a BAT or NIT section (the bouquet or network
// loop): a loop-length field at byte 8, then the descriptors. The lookups here read that loop
// in one section or in every held section of a table, counting matches across the sections in
// section-number order.
#ifndef SLX_LEADINGLOOP_H
#define SLX_LEADINGLOOP_H

#include "slx/descriptors/Descriptor.h"
#include "slx/descriptors/DescriptorList.h"

class Section;
class Subtable;

namespace LeadingLoop {

enum : unsigned { FIELD_OFFSET = 8 };

// The loop of one section: from byte 8 to the end of the section, with its length field.
DescriptorList of(const Section& section);
// Where the entry loop of a section starts: after the leading loop, its length field and the
// two bytes of the entry loop's own length field (which is not read); loopEnd (the CRC_32)
// when the leading loop reaches that far.
const unsigned char* entriesStart(const unsigned char* section, const unsigned char* loopEnd);

// The (n+1)-th descriptor with the tag over the loops of all held sections (empty slots are
// skipped); the null view when there are not that many.
Descriptor find(const Subtable& table, unsigned tag, unsigned n);
// The same for a tag and extension tag; the walk ends at the first empty slot.
Descriptor findExtension(const Subtable& table, unsigned tag, unsigned extension, unsigned n);
// The (n+1)-th descriptor with the tag in the scope of the private data specifier (0: any).
Descriptor findPrivate(const Subtable& table, unsigned tag, unsigned specifier, unsigned n);

// The (n+1)-th descriptor with the tag in the loop of the first held section only.
Descriptor findInFirst(const Subtable& table, unsigned tag, unsigned n);
Descriptor findExtensionInFirst(const Subtable& table, unsigned tag, unsigned extension, unsigned n);

}  // namespace LeadingLoop

#endif
