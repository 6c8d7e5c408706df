#include "slx/tables/SDTSection.h"

#include "slx/core/LoopSpan.h"

unsigned SDTSectionConstIteratorImplementor::length() const {
    return LoopSpan::entryLength(m_current, m_end, HEADER_LENGTH);
}

// The first byte of the CRC_32.
const unsigned char* SDTSection::loopEnd() const {
    return at(length() >= 4 ? length() - 4 : 0u);
}

SectionConstIterator SDTSection::begin() const {
    const unsigned char* e = loopEnd();
    const unsigned char* b = at(LOOP_START) < e ? at(LOOP_START) : e;
    return SectionConstIterator::make<SDTSectionConstIteratorImplementor>(b, e);
}

SectionConstIterator SDTSection::end() const {
    const unsigned char* e = loopEnd();
    return SectionConstIterator::make<SDTSectionConstIteratorImplementor>(e, e);
}
