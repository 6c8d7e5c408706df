/*
 * Finds the two loops inside one stored section, handing the bouquet descriptors to LeadingLoop
 * and bounding the transport stream entries between loopStart() and loopEnd().
 */
#include "slx/tables/BATSection.h"

#include "slx/tables/LeadingLoop.h"
#include "slx/core/LoopSpan.h"

unsigned BATSectionConstIteratorImplementor::length() const {
    return LoopSpan::entryLength(m_current, m_end, HEADER_LENGTH);
}

// Leaves out the 4 CRC bytes: a 40-byte section ends its loop at offset 36. The length test keeps
// the unsigned subtraction from wrapping on anything shorter than 4 bytes.
const unsigned char* BATSection::loopEnd() const {
    return at(length() >= 4 ? length() - 4 : 0u);
}

// Two bytes (the transport_stream_loop_length field) after the bouquet loop and its field.
const unsigned char* BATSection::loopStart() const {
    return LeadingLoop::entriesStart(body(), loopEnd());
}

DescriptorList BATSection::bouquetDescriptors() const {
    return LeadingLoop::of(*this);
}

SectionConstIterator BATSection::begin() const {
    return SectionConstIterator::make<BATSectionConstIteratorImplementor>(loopStart(), loopEnd());
}

// The end position is an iterator whose current and end pointers are both loopEnd().
SectionConstIterator BATSection::end() const {
    const unsigned char* e = loopEnd();
    return SectionConstIterator::make<BATSectionConstIteratorImplementor>(e, e);
}
