// MultiNetworkTunerTraits: the one tuner traits the tuners hold, in front of the traits of each
// delivery system; a call goes to the first traits whose tuner id (built for tuner 0) serves the
// network type at hand. Built at tuner start-up on one thread and read afterwards without a
// lock; owns none of the traits.
#ifndef SLX_MULTINETWORKTUNERTRAITS_H
#define SLX_MULTINETWORKTUNERTRAITS_H

#include "slx/scan/NullTunerCache.h"
#include "slx/selection/AnyTunerTraits.h"

#include <vector>

class MultiNetworkTunerTraits : public AnyTunerTraits {
public:
    enum : uint32_t { COMBINED_TUNER_KIND = 2 };

    void addTraits(AnyTunerTraits& traits) { m_traits.push_back(&traits); }
    // The first traits whose tuner id shares a network bit with the network; null when none.
    AnyTunerTraits* selectTraits(ZAZ_Network network) const;

    // Kind 2, the tuner index, and the networks of every traits together.
    ZAZ_Network constructTunerId(unsigned tunerIndex, ZAZ_TunerId& id) const override;
    bool constructTuneToParams(const TransportStreamAddress& address, ZAZ_TuneToParams& tuning) const override;
    bool constructAddress(const ZAZ_TuneToParams& tuning, TransportStreamAddress& address) const override;
    // Left unchanged when no traits serves the parameters' networks.
    void getDefaultTuneToParams(ZAZ_TuneToParams& tuning) const override;
    bool validateTuneToParams(const ZAZ_TuneToParams& tuning, const TransportStreamAddress& address) const override;
    bool configureAntenna(const TransportStreamAddress& address, const AntennaConfiguration& requested,
                          AntennaConfiguration& applied) const override;
    // Writes with each traits in order and stops at the first failure.
    bool writeToPersistentStorage() const override;
    // Reads with every traits; true when at least one succeeded.
    bool readFromPersistentStorage() override;
    AnyFullScanHelper* getFullScanHelper(const TransportStreamAddress& start) const override;
    // The selected traits' cache, else an empty cache of the multiplexer's own.
    AnyTunerCache* getTunerCache(NetworkType type) const override;

private:
    std::vector<AnyTunerTraits*> m_traits;
    mutable NullTunerCache m_nullCache;
};

#endif
