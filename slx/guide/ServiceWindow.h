// ServiceWindow: an ordered set of services, each with a dense index (the window keeper's
// complete and prioritised windows; the index addresses the event banks). Services are found
// through 47 hash buckets on the service id; the insertion order runs from the oldest to the
// newest. Look-ups compare original network, transport stream and service id, except in a window
// whose country is Slovenia, where the transport stream id is ignored; removal always compares
// all three. With a size limit, adding to a full window drops the oldest service.
#ifndef SLX_SERVICEWINDOW_H
#define SLX_SERVICEWINDOW_H

#include "slx/core/CountryIF.h"
#include "slx/guide/ServiceIdentifier.h"

class ServiceWindow {
public:
    enum : unsigned { BUCKETS = 47 };
    enum : CountryCode { SLOVENIA = 31 };

    struct HashItem {
        ServiceIdentifier service;
        HashItem* nextInBucket;
        HashItem* nextInOrder;
        int index;
    };

    class ConstIterator {
    public:
        explicit ConstIterator(const HashItem* item) : m_item(item) {}
        bool hasNext() const { return m_item != nullptr; }
        // The current item; the iterator moves on along the insertion order.
        const HashItem* next() {
            const HashItem* item = m_item;
            if (item != nullptr) m_item = item->nextInOrder;
            return item;
        }
        // The index of the item next() returns; -1 at the end.
        int nextIndex() const { return m_item != nullptr ? m_item->index : -1; }

    private:
        const HashItem* m_item;
    };

    ServiceWindow();
    ServiceWindow(const ServiceWindow& other);
    // Refills this window from other only when their services differ (in order or number); the
    // size limit and country stay.
    ServiceWindow& operator=(const ServiceWindow& other);
    ~ServiceWindow() { clear(); }

    // Adds (or moves to the newest place) the service with the index.
    void addService(const ServiceIdentifier& service, int index);
    bool removeService(const ServiceIdentifier& service);
    bool removeOldestService();
    bool includes(const ServiceIdentifier& service) const { return find(service) != nullptr; }
    // -1 when absent.
    int serviceIndex(const ServiceIdentifier& service) const;
    ConstIterator iterator() const { return ConstIterator(m_first); }
    // From the service on (at the end when absent).
    ConstIterator iterator(const ServiceIdentifier& service) const { return ConstIterator(find(service)); }
    unsigned size() const { return m_count; }
    void setSizeLimit(unsigned limit) { m_sizeLimit = limit; }
    unsigned sizeLimit() const { return m_sizeLimit; }
    void setCountry(CountryCode country) { m_country = country; }
    void clear();

private:
    const HashItem* find(const ServiceIdentifier& service) const;
    bool sameForLookUp(const ServiceIdentifier& a, const ServiceIdentifier& b) const;
    void append(const ServiceIdentifier& service, int index);

    HashItem* m_first;
    HashItem* m_last;
    HashItem* m_buckets[BUCKETS];
    unsigned m_count;
    unsigned m_sizeLimit;
    CountryCode m_country;
};

typedef ServiceWindow::ConstIterator ServiceWindowConstIterator;

#endif
