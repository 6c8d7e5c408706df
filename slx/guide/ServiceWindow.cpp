#include "slx/guide/ServiceWindow.h"

#include "utilities/NeverFail.h"

ServiceWindow::ServiceWindow() : m_first(nullptr), m_last(nullptr), m_buckets(), m_count(0), m_sizeLimit(0), m_country(CountryIF::OTHER) {}

ServiceWindow::ServiceWindow(const ServiceWindow& other) : ServiceWindow() {
    m_sizeLimit = other.m_sizeLimit;
    m_country = other.m_country;
    *this = other;
}

ServiceWindow& ServiceWindow::operator=(const ServiceWindow& other) {
    if (this == &other) return *this;
    const HashItem* a = m_first;
    const HashItem* b = other.m_first;
    while (a != nullptr && b != nullptr && a->service == b->service) {
        a = a->nextInOrder;
        b = b->nextInOrder;
    }
    if (a == nullptr && b == nullptr) return *this;
    clear();
    for (const HashItem* item = other.m_first; item != nullptr; item = item->nextInOrder) append(item->service, item->index);
    return *this;
}

bool ServiceWindow::sameForLookUp(const ServiceIdentifier& a, const ServiceIdentifier& b) const {
    if (m_country == SLOVENIA) return a.onid() == b.onid() && a.sid() == b.sid();
    return a == b;
}

const ServiceWindow::HashItem* ServiceWindow::find(const ServiceIdentifier& service) const {
    for (const HashItem* item = m_buckets[service.sid() % BUCKETS]; item != nullptr; item = item->nextInBucket) {
        if (sameForLookUp(item->service, service)) return item;
    }
    return nullptr;
}

int ServiceWindow::serviceIndex(const ServiceIdentifier& service) const {
    const HashItem* item = find(service);
    return item != nullptr ? item->index : -1;
}

void ServiceWindow::append(const ServiceIdentifier& service, int index) {
    HashItem* item = new (quolt::neverFail) HashItem{service, nullptr, nullptr, index};
    HashItem*& bucket = m_buckets[service.sid() % BUCKETS];
    item->nextInBucket = bucket;
    bucket = item;
    if (m_last != nullptr) {
        m_last->nextInOrder = item;
    } else {
        m_first = item;
    }
    m_last = item;
    ++m_count;
}

void ServiceWindow::addService(const ServiceIdentifier& service, int index) {
    if (!removeService(service) && m_sizeLimit != 0 && m_count >= m_sizeLimit) removeOldestService();
    append(service, index);
}

bool ServiceWindow::removeService(const ServiceIdentifier& service) {
    HashItem** link = &m_buckets[service.sid() % BUCKETS];
    while (*link != nullptr && !((*link)->service == service)) link = &(*link)->nextInBucket;
    HashItem* item = *link;
    if (item == nullptr) return false;
    *link = item->nextInBucket;
    HashItem* previous = nullptr;
    for (HashItem* p = m_first; p != item; p = p->nextInOrder) previous = p;
    if (previous != nullptr) {
        previous->nextInOrder = item->nextInOrder;
    } else {
        m_first = item->nextInOrder;
    }
    if (m_last == item) m_last = previous;
    delete item;
    --m_count;
    return true;
}

bool ServiceWindow::removeOldestService() { return m_first != nullptr && removeService(m_first->service); }

void ServiceWindow::clear() {
    HashItem* item = m_first;
    while (item != nullptr) {
        HashItem* next = item->nextInOrder;
        delete item;
        item = next;
    }
    m_first = m_last = nullptr;
    for (HashItem*& bucket : m_buckets) bucket = nullptr;
    m_count = 0;
}
