// AnyTunerTraits: what a tuner controller needs to know of a delivery system: the tuner id it
// opens the porting-layer tuner with, how an address becomes tuning parameters and back, whether
// locked parameters belong to an address, the antenna supply, the tuner cache and its storage.
// Shared by every tuner's command thread and the control task: implementations guard their own
// state.
#ifndef SLX_ANYTUNERTRAITS_H
#define SLX_ANYTUNERTRAITS_H

#include "porting/tuners/zaz_tuner.h"
#include "slx/core/TunerTypes.h"

class AntennaConfiguration;
class AnyFullScanHelper;
class AnyTunerCache;
class TransportStreamAddress;

class AnyTunerTraits {
public:
    // Fills the tuner id of the tuner index; the network types it serves.
    virtual ZAZ_Network constructTunerId(unsigned tunerIndex, ZAZ_TunerId& id) const = 0;
    // The tuning parameters of an address; false when it cannot be tuned.
    virtual bool constructTuneToParams(const TransportStreamAddress& address, ZAZ_TuneToParams& tuning) const = 0;
    // The address the parameters a tuner locked with belong to, built on the given one; false,
    // address unchanged, when they belong to none.
    virtual bool constructAddress(const ZAZ_TuneToParams& tuning, TransportStreamAddress& address) const = 0;
    virtual void getDefaultTuneToParams(ZAZ_TuneToParams& tuning) const = 0;
    // Whether parameters a tuner locked with fit the address (and may be cached for it).
    virtual bool validateTuneToParams(const ZAZ_TuneToParams& tuning, const TransportStreamAddress& address) const = 0;
    // Brings the applied antenna configuration in line with the requested one for the address;
    // true when it changed.
    virtual bool configureAntenna(const TransportStreamAddress& address, const AntennaConfiguration& requested,
                                  AntennaConfiguration& applied) const = 0;
    virtual bool writeToPersistentStorage() const = 0;
    virtual bool readFromPersistentStorage() = 0;
    // The seek helper for an address, or null.
    virtual AnyFullScanHelper* getFullScanHelper(const TransportStreamAddress& start) const = 0;
    // The tuner cache of a network type, or null when it has none.
    virtual AnyTunerCache* getTunerCache(NetworkType type) const = 0;
    virtual ~AnyTunerTraits() {}
};

#endif
