#include "slx/tables/NITSection.h"

#include "slx/tables/LeadingLoop.h"
#include "slx/core/LoopSpan.h"

unsigned NITSectionConstIteratorImplementor::length() const {
    return LoopSpan::entryLength(m_current, m_end, HEADER_LENGTH);
}

const unsigned char* NITSection::loopEnd() const {
    return at(length() >= 4 ? length() - 4 : 0u);
}

DescriptorList NITSection::networkDescriptors() const {
    return LeadingLoop::of(*this);
}

SectionConstIterator NITSection::begin() const {
    const unsigned char* e = loopEnd();
    return SectionConstIterator::make<NITSectionConstIteratorImplementor>(LeadingLoop::entriesStart(body(), e), e);
}

SectionConstIterator NITSection::end() const {
    const unsigned char* e = loopEnd();
    return SectionConstIterator::make<NITSectionConstIteratorImplementor>(e, e);
}
