/*
 * Copies clone the held iterator, so two iterator values do not share one position object.
 * Stepping, comparing and reading are passed on to the held iterator after a null test.
 */
#include "slx/servicelist/ServiceListConstIterator.h"

#include "slx/servicelist/Service.h"

ServiceListConstIterator::ServiceListConstIterator(const ServiceListConstIterator& other)
    : m_iterator(other.m_iterator != nullptr ? other.m_iterator->clone() : nullptr) {}

ServiceListConstIterator& ServiceListConstIterator::operator=(const ServiceListConstIterator& other) {
    // The clone is made before the delete because other may be this same object; deleting first
    // would leave nothing to clone.
    AnyServiceListConstIterator* copy = other.m_iterator != nullptr ? other.m_iterator->clone() : nullptr;
    delete m_iterator;
    m_iterator = copy;
    return *this;
}

void ServiceListConstIterator::swap(ServiceListConstIterator& other) {
    AnyServiceListConstIterator* mine = m_iterator;
    m_iterator = other.m_iterator;
    other.m_iterator = mine;
}

ServiceListConstIterator& ServiceListConstIterator::operator++() {
    if (m_iterator != nullptr) m_iterator->next();
    return *this;
}

ServiceListConstIterator& ServiceListConstIterator::operator--() {
    if (m_iterator != nullptr) m_iterator->previous();
    return *this;
}

bool ServiceListConstIterator::operator==(const ServiceListConstIterator& other) const {
    // A loop that runs while an empty iterator differs from its end therefore stops before the
    // first step.
    if (m_iterator == nullptr || other.m_iterator == nullptr) return true;
    return *m_iterator == *other.m_iterator;
}

const Service& ServiceListConstIterator::operator*() const {
    return m_iterator != nullptr ? m_iterator->service() : defaultService();
}

const Service& ServiceListConstIterator::defaultService() {
    // Built at the first call and kept until the program ends, so references to it stay valid
    // after the iterator is gone.
    static const Service record;
    return record;
}
