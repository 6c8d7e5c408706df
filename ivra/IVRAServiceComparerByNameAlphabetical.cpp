#include "ivra/IVRAServiceComparerByNameAlphabetical.h"

#include "slx/servicelist/AnyServiceList.h"
#include "utilities/UString.h"

#include <cstring>

bool IVRAServiceComparerByNameAlphabetical::less(int a, int b) const {
    UString nameA = m_list.name(a), nameB = m_list.name(b);
    const unsigned lengthA = nameA.byteLength(), lengthB = nameB.byteLength();
    const int order = std::memcmp(nameA.charArray(), nameB.charArray(), lengthA < lengthB ? lengthA : lengthB);
    return order < 0 || (order == 0 && lengthA < lengthB);
}
