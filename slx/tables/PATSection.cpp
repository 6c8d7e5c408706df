#include "slx/tables/PATSection.h"

#include "utilities/NeverFail.h"

SectionConstIteratorImplementor* PATSectionConstIteratorImplementor::deepCopy() const {
    return new (quolt::neverFail) PATSectionConstIteratorImplementor(m_current, m_end);
}

// The end of the last whole entry before the CRC_32.
const unsigned char* PATSection::loopEnd() const {
    unsigned n = length();
    unsigned bytes = n >= 12 ? n - 12 : 0u;
    return at(8 + bytes - bytes % PATSectionConstIteratorImplementor::ENTRY_LENGTH);
}

SectionConstIterator PATSection::begin() const {
    const unsigned char* e = loopEnd();
    const unsigned char* b = at(8) < e ? at(8) : e;
    return SectionConstIterator(new (quolt::neverFail) PATSectionConstIteratorImplementor(b, e));
}

SectionConstIterator PATSection::end() const {
    const unsigned char* e = loopEnd();
    return SectionConstIterator(new (quolt::neverFail) PATSectionConstIteratorImplementor(e, e));
}
