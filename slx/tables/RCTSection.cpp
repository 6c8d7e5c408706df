#include "slx/tables/RCTSection.h"

#include "slx/core/BitReader.h"
#include "slx/core/LoopSpan.h"

unsigned RCTSectionConstIteratorImplementor::linkCount() const {
    BitReader r(m_current, remaining());
    r.skip(10);
    return r.getUInt8();
}

unsigned RCTSectionConstIteratorImplementor::length_of_links() const {
    unsigned left = remaining();
    if (left <= LINKS) return 0;
    const unsigned char* p = m_current + LINKS;
    unsigned total = 0;
    for (unsigned k = linkCount(); k > 0 && p < m_end; --k) {
        unsigned n = LoopSpan::withLengthField(p, m_end);
        total += n;
        p += n;
    }
    return total;
}

unsigned RCTSectionConstIteratorImplementor::length() const {
    unsigned left = remaining();
    if (left <= LINKS) return left;
    const unsigned char* p = m_current + LINKS + length_of_links();
    unsigned n = LINKS + length_of_links() + LoopSpan::withLengthField(p, m_end);
    return n < left ? n : left;
}

const unsigned char* RCTSection::loopEnd() const {
    return at(length() >= 4 ? length() - 4 : 0u);
}

SectionConstIterator RCTSection::begin() const {
    return SectionConstIterator::make<RCTSectionConstIteratorImplementor>(body(), loopEnd());
}

SectionConstIterator RCTSection::end() const {
    const unsigned char* e = loopEnd();
    return SectionConstIterator::make<RCTSectionConstIteratorImplementor>(e, e);
}
