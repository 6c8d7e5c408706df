// AnyServiceListConstIterator: a position in a service list, moved one entry at a time, that
// reads the service there and its marks. ServiceListConstIterator owns one.
#ifndef SLX_ANYSERVICELISTCONSTITERATOR_H
#define SLX_ANYSERVICELISTCONSTITERATOR_H

class Service;

class AnyServiceListConstIterator {
public:
    // Moves one entry on or back; returns the new position.
    virtual int next() = 0;
    virtual int previous() = 0;
    virtual bool operator==(const AnyServiceListConstIterator& other) const = 0;
    // The marks of the entry at the position (false outside the list).
    virtual bool uiDeleted() const = 0;
    virtual bool notFoundInLastScan() const = 0;
    // The service at the position; the default service record outside the list. The reference
    // stays valid until the iterator moves or reads again.
    virtual const Service& service() const = 0;
    // A new iterator at the same place; the caller owns it.
    virtual AnyServiceListConstIterator* clone() const = 0;
    virtual ~AnyServiceListConstIterator() {}
};

#endif
