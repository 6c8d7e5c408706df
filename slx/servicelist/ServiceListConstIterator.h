// ServiceListConstIterator: the value by which any part of the receiver walks a service list
// (begin() to end() of ServiceList). It owns one AnyServiceListConstIterator, or none (empty).
// An empty iterator equals every iterator, does not move, reads as the shared default service
// record (handle -1) and reports no marks.
#ifndef SLX_SERVICELISTCONSTITERATOR_H
#define SLX_SERVICELISTCONSTITERATOR_H

#include "slx/servicelist/AnyServiceListConstIterator.h"

class ServiceListConstIterator {
public:
    // Takes ownership of the iterator (may be null).
    explicit ServiceListConstIterator(AnyServiceListConstIterator* iterator = nullptr) : m_iterator(iterator) {}
    ServiceListConstIterator(const ServiceListConstIterator& other);
    ServiceListConstIterator& operator=(const ServiceListConstIterator& other);
    ~ServiceListConstIterator() { delete m_iterator; }
    void swap(ServiceListConstIterator& other);

    ServiceListConstIterator& operator++();
    ServiceListConstIterator& operator--();
    bool operator==(const ServiceListConstIterator& other) const;
    bool operator!=(const ServiceListConstIterator& other) const { return !(*this == other); }
    const Service& operator*() const;
    const Service* operator->() const { return &**this; }
    bool uiDeleted() const { return m_iterator != nullptr && m_iterator->uiDeleted(); }
    bool notFoundInLastScan() const { return m_iterator != nullptr && m_iterator->notFoundInLastScan(); }

    // The one default service record that empty iterators and positions outside a list read.
    static const Service& defaultService();

private:
    AnyServiceListConstIterator* m_iterator;  // owned
};

#endif
