// TerrestrialTunerTraits: the tuner traits of DVB-T and DVB-T2. A terrestrial address names a
// channel of the receiver's RF plan (below 150, the plan of the configured country) or a step of
// the frequency search (150 and up); the traits turn it into tuning parameters and back, check
// locked parameters against the channel, switch the antenna supply and keep the terrestrial
// tuner cache with its storage.
//
// Any thread may call them: the configuration and its plan are read under the traits' mutex.
// They are the cache's client (initialise() attaches them): a change of the cache marks them
// dirty until the next write.
#ifndef SLX_TERRESTRIALTUNERTRAITS_H
#define SLX_TERRESTRIALTUNERTRAITS_H

#include "slx/selection/AnyTerrestrialTunerCacheSerialiser.h"
#include "slx/selection/AnyTunerCacheClient.h"
#include "slx/selection/AnyTunerTraits.h"
#include "slx/selection/RadioFrequencyPlans.h"
#include "slx/selection/TerrestrialTunerConfiguration.h"
#include "utilities/ZidadMutex.h"

#include <atomic>

class TerrestrialTunerCache;

class TerrestrialTunerTraits : public AnyTunerTraits, public AnyTunerCacheClient {
public:
    // serialiser: where the cache is kept; the null one keeps nothing.
    explicit TerrestrialTunerTraits(TerrestrialTunerCache& cache,
                                    AnyTerrestrialTunerCacheSerialiser& serialiser = NullTerrestrialTunerCacheSerialiser::instance());

    bool initialise();
    // Takes a configuration that differs from the current one and clears the cache; true when
    // it changed (the tuners must then be told configurationChanged).
    bool setRFPlanConfiguration(const TerrestrialTunerConfiguration& configuration);
    TerrestrialTunerConfiguration configuration() const;
    bool isDirty() const { return m_dirty.load(); }

    // Tuner id (0, 17, index); answers 17.
    ZAZ_Network constructTunerId(unsigned tunerIndex, ZAZ_TunerId& id) const override;
    bool constructTuneToParams(const TransportStreamAddress& address, ZAZ_TuneToParams& tuning) const override;
    // The channel whose band holds the locked frequency strictly (the frequency search when the
    // given address is a step), with the cell, hierarchy, priority and PLP the tuner reported;
    // network type 17.
    bool constructAddress(const ZAZ_TuneToParams& tuning, TransportStreamAddress& address) const override;
    // Blind tune, network type 17, frequency 0, no PLP.
    void getDefaultTuneToParams(ZAZ_TuneToParams& tuning) const override;
    // The address's channel exists and holds the frequency strictly.
    bool validateTuneToParams(const ZAZ_TuneToParams& tuning, const TransportStreamAddress& address) const override;
    bool configureAntenna(const TransportStreamAddress& address, const AntennaConfiguration& requested,
                          AntennaConfiguration& applied) const override;
    // Writes cache and configuration when the cache changed since; true when nothing needed it.
    bool writeToPersistentStorage() const override;
    bool readFromPersistentStorage() override;
    AnyFullScanHelper* getFullScanHelper(const TransportStreamAddress&) const override { return nullptr; }
    // The terrestrial cache, whatever the network type.
    AnyTunerCache* getTunerCache(NetworkType) const override;

    void tunerCacheChanged(AnyTunerCache&) override { m_dirty.store(true); }

private:
    RadioFrequencyPlans countryPlan() const;

    TerrestrialTunerCache& m_cache;
    mutable std::atomic<bool> m_dirty;
    AnyTerrestrialTunerCacheSerialiser& m_serialiser;
    mutable ZidadMutex m_mutex;  // guards m_configuration and the serialiser's use
    TerrestrialTunerConfiguration m_configuration;
};

#endif
