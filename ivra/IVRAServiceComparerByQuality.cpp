#include "ivra/IVRAServiceComparerByQuality.h"

#include "slx/servicelist/AnyServiceList.h"
#include "slx/servicelist/AnySignalQualityComparator.h"

bool IVRAServiceComparerByQuality::less(int a, int b) const {
    int difference = 0;
    return m_comparator.compare(m_list.handle(a), m_list.handle(b), difference) && difference < 0;
}
