/*
 * Finds the cached signal figures of two services by way of their transport stream addresses and
 * reduces them to one signed number, positive when the first is received better and 0 for equal
 * figures.
 */
#include "ivra/IVRASignalQualityComparator.h"

#include "ivra/AnyServiceNumberingControl.h"
#include "slx/core/TransportStreamAddress.h"

namespace {

const int kWeakLevel = 89;
const int kWeakThreshold = 4;
const int kStrongThreshold = 1;

}  // namespace

bool IVRASignalQualityComparator::signalOf(int handle, ZAZ_SignalParams& signal) const {
    TransportStreamAddress address;
    return m_control.queryServiceTransportStreamAddress(handle, address) && m_control.queryCachedSignalInfo(address, signal);
}

int IVRASignalQualityComparator::difference(const ZAZ_SignalParams& a, const ZAZ_SignalParams& b) {
    const int levelA = static_cast<int>(a.strength), levelB = static_cast<int>(b.strength);
    const int qualityA = static_cast<int>(a.quality), qualityB = static_cast<int>(b.quality);
    const int threshold = (levelA < kWeakLevel || levelB < kWeakLevel) ? kWeakThreshold : kStrongThreshold;
    const int apart = levelA > levelB ? levelA - levelB : levelB - levelA;
    // Levels 95 and 93 with qualities 50 and 90 are 2 apart, over the threshold of 1: 9550 - 9390
    // = 160. At levels 85 and 83 the threshold is 4, so quality leads: 5085 - 9083 = -3998.
    if (apart > threshold) return (levelA * 100 + qualityA) - (levelB * 100 + qualityB);
    return (qualityA * 100 + levelA) - (qualityB * 100 + levelB);
}

bool IVRASignalQualityComparator::compare(int handleA, int handleB, int& result) const {
    ZAZ_SignalParams a{}, b{};
    if (!signalOf(handleA, a) || !signalOf(handleB, b)) return false;
    result = difference(a, b);
    return true;
}
