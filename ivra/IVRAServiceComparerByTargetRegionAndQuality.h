// IVRAServiceComparerByTargetRegionAndQuality: orders two services of the application's list by
// how well their target regions match the receiver's region, then by signal quality; the
// application's list uses it when it numbers services.
//
// A service's best region is, of its target regions in the receiver's country, the one whose
// codes agree with the receiver region's over the most leading levels (primary, secondary,
// tertiary, down to the shallower of the two depths); the first wins a tie. With R the receiver
// region's depth, cA and cB the levels matched and DA and DB the depths of the best regions of a
// and b, a goes before b (less is true) when:
//   only b has a best region;
//   cA < cB: cB == R if DB == R; else true if DA == DB; else cB < DB;
//   cA > cB: cA != R if DA == R; else false if DA == DB; else cA == DA;
//   cA == cB == R: DB < DA unless DA == DB;
//   cA == cB != R: unless DA == DB, when exactly one best region is deeper than cA, whether it
//   is a's.
// Without a receiver region, when either service's regions cannot be queried, when neither has a
// best region, and in the cases left open above, a goes first when its signal quality compares
// lower than b's. Two services whose quality cannot be compared are equal.
#ifndef IVRA_IVRASERVICECOMPARERBYTARGETREGIONANDQUALITY_H
#define IVRA_IVRASERVICECOMPARERBYTARGETREGIONANDQUALITY_H

#include "slx/descriptors/TargetRegion.h"
#include "slx/servicelist/AnyServiceComparer.h"

class AnyServiceList;
class AnyServiceListControl;

class IVRAServiceComparerByTargetRegionAndQuality : public AnyServiceComparer {
public:
    // The list maps positions to handles; region may be null (no receiver region).
    IVRAServiceComparerByTargetRegionAndQuality(const AnyServiceList& list, const AnyServiceListControl& control,
                                                const TargetRegion* region);

    bool less(int a, int b) const override;

    // The leading levels on which two regions of one country agree; false for two countries.
    static bool commonDepth(const TargetRegion& a, const TargetRegion& b, RegionDepth& depth);
    // The best of the regions against the receiver region, and the levels it matches; null when
    // none lies in the receiver's country.
    const TargetRegion* getBestCommonRegion(const ArrayOfTargetRegion& regions, RegionDepth& matched) const;

private:
    bool lessByQuality(int handleA, int handleB) const;

    const AnyServiceList& m_list;
    const AnyServiceListControl& m_control;
    const TargetRegion* m_region;
};

#endif
