// IVRAServiceComparerByNumber: orders services of the application's list by their receiver
// service number (the channel number the viewer types), ascending; services without a number
// (a negative one) go after every numbered service. Services of the same number keep their list
// order, so that a sort by this comparer gives one answer whatever the sort's own order of ties.
#ifndef IVRA_IVRASERVICECOMPARERBYNUMBER_H
#define IVRA_IVRASERVICECOMPARERBYNUMBER_H

#include "slx/servicelist/AnyServiceComparer.h"

class AnyServiceList;

class IVRAServiceComparerByNumber : public AnyServiceComparer {
public:
    explicit IVRAServiceComparerByNumber(const AnyServiceList& list) : m_list(list) {}
    bool less(int a, int b) const override;

private:
    const AnyServiceList& m_list;
};

#endif
