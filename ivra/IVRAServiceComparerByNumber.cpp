#include "ivra/IVRAServiceComparerByNumber.h"

#include "slx/servicelist/AnyServiceList.h"

#include <climits>

namespace {

// A negative number (none given) sorts after the highest one.
long long sortKey(int rsn) { return rsn < 0 ? LLONG_MAX : rsn; }

}  // namespace

bool IVRAServiceComparerByNumber::less(int a, int b) const {
    const long long keyA = sortKey(m_list.rsn(a)), keyB = sortKey(m_list.rsn(b));
    return keyA < keyB || (keyA == keyB && a < b);
}
