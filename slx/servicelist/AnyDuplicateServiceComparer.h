// AnyDuplicateServiceComparer: the rule by which duplicate removal tells that two services of the
// application's list (given with their positions) are the same broadcast service.
#ifndef SLX_ANYDUPLICATESERVICECOMPARER_H
#define SLX_ANYDUPLICATESERVICECOMPARER_H

struct UniqueID;

class AnyDuplicateServiceComparer {
public:
    virtual bool areIdentical(const UniqueID& a, int positionA, const UniqueID& b, int positionB) const = 0;
    virtual ~AnyDuplicateServiceComparer() {}
};

#endif
