#include "slx/tables/SubtableConstIterator.h"

#include "slx/tables/Subtable.h"

SubtableConstIterator& SubtableConstIterator::operator++() {
    ++m_iterator;
    while (m_subtable != nullptr && !m_section.isNull() && m_iterator.atEnd()) {
        m_section = m_subtable->nextSection(m_section->sectionNo());
        if (!m_section.isNull()) m_iterator = m_section->begin();
    }
    if (m_section.isNull()) m_iterator = SectionConstIterator();
    return *this;
}

bool SubtableConstIterator::operator!=(const SubtableConstIterator& other) const {
    if (m_section != other.m_section) return true;
    if (m_section.isNull()) return false;
    return m_iterator != other.m_iterator;
}
