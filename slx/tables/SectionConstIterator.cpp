#include "slx/tables/SectionConstIterator.h"

SectionConstIteratorImplementor& SectionConstIteratorImplementor::operator++() {
    unsigned step = length();
    unsigned left = remaining();
    m_current += step < left ? step : left;
    return *this;
}

SectionConstIterator::SectionConstIterator(const SectionConstIterator& other)
    : m_implementor(other.m_implementor != nullptr ? other.m_implementor->copyInto(m_storage) : nullptr) {}

SectionConstIterator& SectionConstIterator::operator=(const SectionConstIterator& other) {
    if (this != &other) {
        release();
        if (other.m_implementor != nullptr) m_implementor = other.m_implementor->copyInto(m_storage);
    }
    return *this;
}

SectionConstIterator::~SectionConstIterator() {
    release();
}

void SectionConstIterator::release() {
    if (m_implementor != nullptr) m_implementor->~SectionConstIteratorImplementor();
    m_implementor = nullptr;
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
