#include "slx/tables/SDTSection.h"

#include "slx/core/LoopSpan.h"
#include "utilities/NeverFail.h"

SectionConstIteratorImplementor* SDTSectionConstIteratorImplementor::deepCopy() const {
    return new (quolt::neverFail) SDTSectionConstIteratorImplementor(m_current, m_end);
}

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
    return SectionConstIterator(new (quolt::neverFail) SDTSectionConstIteratorImplementor(b, e));
}

SectionConstIterator SDTSection::end() const {
    const unsigned char* e = loopEnd();
    return SectionConstIterator(new (quolt::neverFail) SDTSectionConstIteratorImplementor(e, e));
}
