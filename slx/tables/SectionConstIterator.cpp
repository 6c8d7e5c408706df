#include "slx/tables/SectionConstIterator.h"

SectionConstIteratorImplementor& SectionConstIteratorImplementor::operator++() {
    unsigned step = length();
    unsigned left = remaining();
    m_current += step < left ? step : left;
    return *this;
}

SectionConstIterator::SectionConstIterator(const SectionConstIterator& other)
    : m_implementor(other.m_implementor != nullptr ? other.m_implementor->deepCopy() : nullptr) {}

SectionConstIterator& SectionConstIterator::operator=(const SectionConstIterator& other) {
    if (this != &other) {
        SectionConstIteratorImplementor* copy = other.m_implementor != nullptr ? other.m_implementor->deepCopy() : nullptr;
        delete m_implementor;
        m_implementor = copy;
    }
    return *this;
}

SectionConstIterator& SectionConstIterator::operator=(SectionConstIterator&& other) noexcept {
    if (this != &other) {
        delete m_implementor;
        m_implementor = other.m_implementor;
        other.m_implementor = nullptr;
    }
    return *this;
}

SectionConstIterator::~SectionConstIterator() {
    delete m_implementor;
}

SectionConstIterator& SectionConstIterator::operator++() {
    if (m_implementor != nullptr) ++*m_implementor;
    return *this;
}

bool SectionConstIterator::operator==(const SectionConstIterator& other) const {
    if (m_implementor == nullptr || other.m_implementor == nullptr) return true;
    return !(*m_implementor != *other.m_implementor);
}

bool SectionConstIterator::operator!=(const SectionConstIterator& other) const {
    if (m_implementor == nullptr || other.m_implementor == nullptr) return false;
    return *m_implementor != *other.m_implementor;
}

const unsigned char* SectionConstIterator::body() const {
    return m_implementor != nullptr ? m_implementor->body() : nullptr;
}

unsigned SectionConstIterator::length() const {
    return m_implementor != nullptr ? m_implementor->length() : 0u;
}
