// IVRAServiceComparerByQuality: orders services of the application's list by reception: a goes
// before b when a's signal compares worse. Two services whose signals cannot be compared are
// equal, so neither displaces the other.
#ifndef IVRA_IVRASERVICECOMPARERBYQUALITY_H
#define IVRA_IVRASERVICECOMPARERBYQUALITY_H

#include "slx/servicelist/AnyServiceComparer.h"

class AnyServiceList;
class AnySignalQualityComparator;

class IVRAServiceComparerByQuality : public AnyServiceComparer {
public:
    IVRAServiceComparerByQuality(const AnyServiceList& list, const AnySignalQualityComparator& comparator)
        : m_list(list), m_comparator(comparator) {}
    bool less(int a, int b) const override;

private:
    const AnyServiceList& m_list;
    const AnySignalQualityComparator& m_comparator;
};

#endif
