#include "slx/tables/PMTSection.h"

#include "slx/core/BitReader.h"

PMTSectionConstIteratorImplementor::PMTSectionConstIteratorImplementor(const unsigned char* current, const unsigned char* end)
    : SectionConstIteratorImplementorOf(current, end) {
    if (remaining() < HEADER_LENGTH) m_current = m_end;
}

SectionConstIteratorImplementor& PMTSectionConstIteratorImplementor::operator++() {
    SectionConstIteratorImplementor::operator++();
    if (remaining() < HEADER_LENGTH) m_current = m_end;
    return *this;
}

unsigned PMTSectionConstIteratorImplementor::length() const {
    unsigned left = remaining();
    if (left < HEADER_LENGTH) return left;
    BitReader r(m_current, left);
    r.skip(3);
    unsigned n = HEADER_LENGTH + (r.getUInt16() & 0x0FFFu);
    return n < left ? n : left;
}

const unsigned char* PMTSection::loopEnd() const {
    return at(length() >= 4 ? length() - 4 : 0u);
}

unsigned PMTSection::pcrPid() const {
    BitReader r(body(), length());
    r.seek(8);
    return r.getUInt16() & 0x1FFFu;
}

DescriptorList PMTSection::programmeDescriptors() const {
    const unsigned char* e = loopEnd();
    const unsigned char* s = at(10);
    return DescriptorList(s, e < s ? s : e, true);
}

SectionConstIterator PMTSection::begin() const {
    const unsigned char* e = loopEnd();
    BitReader r(body(), length());
    r.seek(10);
    unsigned programInfoLength = r.getUInt16() & 0x0FFFu;
    const unsigned char* first = r.error() ? e : at(12 + programInfoLength);
    if (first > e) first = e;
    return SectionConstIterator::make<PMTSectionConstIteratorImplementor>(first, e);
}

SectionConstIterator PMTSection::end() const {
    const unsigned char* e = loopEnd();
    return SectionConstIterator::make<PMTSectionConstIteratorImplementor>(e, e);
}
