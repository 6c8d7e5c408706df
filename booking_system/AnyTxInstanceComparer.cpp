// The three orderings of transmission instances.
#include "booking_system/AnyTxInstanceComparer.h"

#include "booking_system/AnyBookingSystemUIApp.h"
#include "booking_system/AnyTxInstance.h"
#include "booking_system/TvaDvbLocator.h"

// Ranks instances by one wanted property first and falls back on AnyTxInstance's own operator<
// when both sides have it or both lack it. An instance without a locator counts as lacking the
// property.
bool EarliestTxInstanceComparer::less(const AnyTxInstance& a, const AnyTxInstance& b) const { return a < b; }

bool BestTxInstanceComparer::onPreferredService(const AnyTxInstance& t) const {
    const TvaDvbLocator* l = t.getTvaDvbLocator();
    // Compared as text: service 4164 matches "4164" but not "04164".
    return l != nullptr && UString::fromInt(l->serviceId()) == m_preferred;
}

bool BestTxInstanceComparer::less(const AnyTxInstance& a, const AnyTxInstance& b) const {
    if (m_hasPreference) {
        bool aPreferred = onPreferredService(a), bPreferred = onPreferredService(b);
        // Only a difference decides: if just a is on the preferred service the answer is true, if
        // just b is, false.
        if (aPreferred != bPreferred) return aPreferred;
    }
    return a < b;
}

bool HDTxInstanceComparer::onHDService(const AnyTxInstance& t) const {
    const TvaDvbLocator* l = t.getTvaDvbLocator();
    // Without a UI nothing counts as HD, which leaves the plain operator< order.
    return m_ui != nullptr && l != nullptr && m_ui->isServiceHD(l->originalNetworkId(), l->transportStreamId(), l->serviceId());
}

bool HDTxInstanceComparer::less(const AnyTxInstance& a, const AnyTxInstance& b) const {
    bool aHD = onHDService(a), bHD = onHDService(b);
    if (aHD != bHD) return aHD;
    return a < b;
}
