/*
 * Presents several tuner traits as one. Calls about a single network choose their traits through
 * selectTraits, by the type in the address or in the tuning parameters, and fail or do nothing
 * when none serves it. Building the tuner id and persistent storage instead go through the
 * registered traits in order.
 */
#include "slx/scan/MultiNetworkTunerTraits.h"

#include "slx/core/TransportStreamAddress.h"

#include <cstring>

AnyTunerTraits* MultiNetworkTunerTraits::selectTraits(ZAZ_Network network) const {
    for (AnyTunerTraits* traits : m_traits) {
        ZAZ_TunerId id;
        // Zeroed first, so a traits that leaves the networks field unset matches nothing instead
        // of being judged on stack garbage.
        std::memset(&id, 0, sizeof(id));
        traits->constructTunerId(0, id);
        if ((id.networks & network) != 0) return traits;
    }
    return nullptr;
}

// Merges the network bits: traits reporting networks 1 and 4 give a combined id with networks 5.
// With no traits registered the result is 0.
ZAZ_Network MultiNetworkTunerTraits::constructTunerId(unsigned tunerIndex, ZAZ_TunerId& id) const {
    id.kind = COMBINED_TUNER_KIND;
    id.index = tunerIndex;
    id.networks = 0;
    for (AnyTunerTraits* traits : m_traits) {
        ZAZ_TunerId own;
        std::memset(&own, 0, sizeof(own));
        traits->constructTunerId(tunerIndex, own);
        id.networks |= own.networks;
    }
    return id.networks;
}

bool MultiNetworkTunerTraits::constructTuneToParams(const TransportStreamAddress& address, ZAZ_TuneToParams& tuning) const {
    AnyTunerTraits* t = selectTraits(address.getNetworkType());
    return t != nullptr && t->constructTuneToParams(address, tuning);
}

bool MultiNetworkTunerTraits::constructAddress(const ZAZ_TuneToParams& tuning, TransportStreamAddress& address) const {
    // The caller must fill in networkType before the call, since it alone selects the traits; the
    // same holds for the default and validation calls below.
    AnyTunerTraits* t = selectTraits(tuning.networkType);
    return t != nullptr && t->constructAddress(tuning, address);
}

void MultiNetworkTunerTraits::getDefaultTuneToParams(ZAZ_TuneToParams& tuning) const {
    if (AnyTunerTraits* t = selectTraits(tuning.networkType)) t->getDefaultTuneToParams(tuning);
}

bool MultiNetworkTunerTraits::validateTuneToParams(const ZAZ_TuneToParams& tuning, const TransportStreamAddress& address) const {
    AnyTunerTraits* t = selectTraits(tuning.networkType);
    return t != nullptr && t->validateTuneToParams(tuning, address);
}

bool MultiNetworkTunerTraits::configureAntenna(const TransportStreamAddress& address, const AntennaConfiguration& requested,
                                               AntennaConfiguration& applied) const {
    AnyTunerTraits* t = selectTraits(address.getNetworkType());
    return t != nullptr && t->configureAntenna(address, requested, applied);
}

bool MultiNetworkTunerTraits::writeToPersistentStorage() const {
    for (AnyTunerTraits* traits : m_traits) {
        // Traits after a failing one are not written, while those before it already have been. An
        // empty list counts as success.
        if (!traits->writeToPersistentStorage()) return false;
    }
    return true;
}

bool MultiNetworkTunerTraits::readFromPersistentStorage() {
    bool any = false;
    // The read stands to the left of the || so that it runs for each traits; with the operands
    // swapped, the first success would skip the rest.
    for (AnyTunerTraits* traits : m_traits) any = traits->readFromPersistentStorage() || any;
    return any;
}

AnyFullScanHelper* MultiNetworkTunerTraits::getFullScanHelper(const TransportStreamAddress& start) const {
    AnyTunerTraits* t = selectTraits(start.getNetworkType());
    return t != nullptr ? t->getFullScanHelper(start) : nullptr;
}

AnyTunerCache* MultiNetworkTunerTraits::getTunerCache(NetworkType type) const {
    AnyTunerTraits* t = selectTraits(type);
    AnyTunerCache* cache = t != nullptr ? t->getTunerCache(type) : nullptr;
    // Never null, so callers need no check; the fallback belongs to this object and must not be
    // used after it is gone.
    return cache != nullptr ? cache : &m_nullCache;
}
