// AnyServiceComparer: an order of the services of the application's list, by view position.
#ifndef SLX_ANYSERVICECOMPARER_H
#define SLX_ANYSERVICECOMPARER_H

class AnyServiceComparer {
public:
    virtual ~AnyServiceComparer() {}
    // Whether the service at position a goes before the one at position b.
    virtual bool less(int a, int b) const = 0;
};

#endif
