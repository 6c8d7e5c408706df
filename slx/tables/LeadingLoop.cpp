/*
 * Searches the descriptor loop at the head of BAT and NIT sections. of() turns one section into a
 * descriptor list, and every lookup builds on it. The table-wide lookups carry one match counter
 * from section to section, while the InFirst ones stop after a single section. In all of them n
 * counts from 0, and running out of matches gives a null Descriptor.
 */
#include "slx/tables/LeadingLoop.h"

#include "slx/core/LoopSpan.h"
#include "slx/tables/Section.h"
#include "slx/tables/Subtable.h"

namespace LeadingLoop {

DescriptorList of(const Section& section) {
    const unsigned char* b = section.body();
    unsigned n = section.length();
    if (b == nullptr || n <= FIELD_OFFSET) return DescriptorList();
    return DescriptorList(b + FIELD_OFFSET, b + n, true);
}

const unsigned char* entriesStart(const unsigned char* section, const unsigned char* loopEnd) {
    // With no room for a leading loop the entry loop is empty: start and end are both loopEnd.
    if (section == nullptr || loopEnd <= section + FIELD_OFFSET) return loopEnd;
    const unsigned char* field = section + FIELD_OFFSET;
    unsigned span = LoopSpan::withLengthField(field, loopEnd);
    unsigned left = static_cast<unsigned>(loopEnd - field);
    // A 10-byte descriptor loop has a span of 12 with its length field, so entries start at byte 8
    // + 12 + 2 = 22. If only those last two bytes remain, there are no entries. The unsigned
    // subtraction relies on span being no larger than left.
    return left - span > 2 ? field + span + 2 : loopEnd;
}

Descriptor find(const Subtable& table, unsigned tag, unsigned n) {
    // The counter is not reset between sections: with two matches in the first and one in the
    // second, n = 2 finds the one in the second.
    unsigned seen = 0;
    for (SubtableSectionConstIterator s = table.beginSection(); s != table.endSection(); ++s) {
        CountedPointerOfSection section = s.section();
        DescriptorList list = of(*section);
        for (DescriptorList::const_iterator it = list.find(tag); it != list.end(); it = list.find(tag, ++it)) {
            if (seen == n) return Descriptor(it.body());
            ++seen;
        }
    }
    return Descriptor();
}

Descriptor findExtension(const Subtable& table, unsigned tag, unsigned extension, unsigned n) {
    unsigned seen = 0;
    for (unsigned slot = 0; slot < table.slotCount(); ++slot) {
        CountedPointerOfSection section = table.getSection(slot);
        // Unlike find(), this stops at a gap: with slots 0, 1 and 3 filled, slot 3 is not
        // searched.
        if (section.isNull()) break;
        DescriptorList list = of(*section);
        for (DescriptorList::const_iterator it = list.findExtension(tag, extension); it != list.end();
             it = list.findExtension(tag, extension, ++it)) {
            if (seen == n) return Descriptor(it.body());
            ++seen;
        }
    }
    return Descriptor();
}

Descriptor findPrivate(const Subtable& table, unsigned tag, unsigned specifier, unsigned n) {
    unsigned seen = 0;
    for (SubtableSectionConstIterator s = table.beginSection(); s != table.endSection(); ++s) {
        CountedPointerOfSection section = s.section();
        DescriptorList list = of(*section);
        // k numbers the matches within this section's list and restarts at 0 for the next, while
        // seen runs over the whole table. Each list is searched on its own, so a specifier in one
        // section does not carry over to the next.
        for (unsigned k = 0;; ++k) {
            DescriptorList::const_iterator it = list.findPrivate(specifier, tag, k);
            if (it == list.end()) break;
            if (seen == n) return Descriptor(it.body());
            ++seen;
        }
    }
    return Descriptor();
}

Descriptor findInFirst(const Subtable& table, unsigned tag, unsigned n) {
    // If the first held section lacks the descriptor the result is null, even when a later section
    // has it.
    CountedPointerOfSection first = table.findFirstValidSection();
    if (first.isNull()) return Descriptor();
    DescriptorList list = of(*first);
    return list.descriptor(tag, n);
}

Descriptor findExtensionInFirst(const Subtable& table, unsigned tag, unsigned extension, unsigned n) {
    CountedPointerOfSection first = table.findFirstValidSection();
    if (first.isNull()) return Descriptor();
    DescriptorList list = of(*first);
    return list.extendedDescriptor(tag, extension, n);
}

}  // namespace LeadingLoop
