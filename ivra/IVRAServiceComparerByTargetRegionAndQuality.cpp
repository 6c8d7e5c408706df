#include "ivra/IVRAServiceComparerByTargetRegionAndQuality.h"

#include "slx/servicelist/AnyServiceList.h"
#include "slx/servicelist/AnyServiceListControl.h"
#include "slx/servicelist/AnySignalQualityComparator.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/target_region", false);

// The code of a region at a level, 1 primary to 3 tertiary.
unsigned codeAt(const TargetRegion& r, RegionDepth level) {
    switch (level) {
        case 1: return r.primaryRegionCode();
        case 2: return r.secondaryRegionCode();
        default: return r.tertiaryRegionCode();
    }
}

}  // namespace

IVRAServiceComparerByTargetRegionAndQuality::IVRAServiceComparerByTargetRegionAndQuality(const AnyServiceList& list,
                                                                                         const AnyServiceListControl& control,
                                                                                         const TargetRegion* region)
    : m_list(list), m_control(control), m_region(region) {}

bool IVRAServiceComparerByTargetRegionAndQuality::commonDepth(const TargetRegion& a, const TargetRegion& b, RegionDepth& depth) {
    depth = 0;
    if (a.countryCode() != b.countryCode()) return false;
    RegionDepth shallower = a.regionDepth() < b.regionDepth() ? a.regionDepth() : b.regionDepth();
    if (shallower > 3) shallower = 3;
    while (depth < shallower && codeAt(a, depth + 1) == codeAt(b, depth + 1)) ++depth;
    return true;
}

const TargetRegion* IVRAServiceComparerByTargetRegionAndQuality::getBestCommonRegion(const ArrayOfTargetRegion& regions,
                                                                                     RegionDepth& matched) const {
    const TargetRegion* best = nullptr;
    matched = 0;
    if (m_region == nullptr) return nullptr;
    for (const TargetRegion& r : regions) {
        RegionDepth depth = 0;
        if (!commonDepth(*m_region, r, depth)) continue;
        if (best == nullptr || depth > matched) {
            best = &r;
            matched = depth;
        }
    }
    return best;
}

bool IVRAServiceComparerByTargetRegionAndQuality::lessByQuality(int handleA, int handleB) const {
    int difference = 0;
    return m_control.signalQualityComparator().compare(handleA, handleB, difference) && difference < 0;
}

bool IVRAServiceComparerByTargetRegionAndQuality::less(int a, int b) const {
    const int handleA = m_list.handle(a);
    const int handleB = m_list.handle(b);
    ArrayOfTargetRegion regionsA;
    ArrayOfTargetRegion regionsB;
    if (m_region == nullptr || !m_control.queryServiceTargetRegions(handleA, regionsA) ||
        !m_control.queryServiceTargetRegions(handleB, regionsB)) {
        return lessByQuality(handleA, handleB);
    }
    RegionDepth cA = 0;
    RegionDepth cB = 0;
    const TargetRegion* bestA = getBestCommonRegion(regionsA, cA);
    const TargetRegion* bestB = getBestCommonRegion(regionsB, cB);
    if (bestA == nullptr) return bestB != nullptr ? true : lessByQuality(handleA, handleB);
    if (bestB == nullptr) return false;
    const RegionDepth R = m_region->regionDepth();
    const RegionDepth DA = bestA->regionDepth();
    const RegionDepth DB = bestB->regionDepth();
    if (cA < cB) {
        if (DB == R) return cB == R;
        if (DA == DB) return true;
        return cB < DB;
    }
    if (cA > cB) {
        if (DA == R) return cA != R;
        if (DA == DB) return false;
        return cA == DA;
    }
    if (DA == DB) return lessByQuality(handleA, handleB);
    if (cA == R) return DB < DA;
    const bool deeperA = DA > cA;
    const bool deeperB = DB > cA;
    if (deeperA != deeperB) return deeperA;
    return lessByQuality(handleA, handleB);
}
