#include "slx/tables/PATSection.h"


// The end of the last whole entry before the CRC_32.
const unsigned char* PATSection::loopEnd() const {
    unsigned n = length();
    unsigned bytes = n >= 12 ? n - 12 : 0u;
    return at(8 + bytes - bytes % PATSectionConstIteratorImplementor::ENTRY_LENGTH);
}

SectionConstIterator PATSection::begin() const {
    const unsigned char* e = loopEnd();
    const unsigned char* b = at(8) < e ? at(8) : e;
    return SectionConstIterator::make<PATSectionConstIteratorImplementor>(b, e);
}

SectionConstIterator PATSection::end() const {
    const unsigned char* e = loopEnd();
    return SectionConstIterator::make<PATSectionConstIteratorImplementor>(e, e);
}
