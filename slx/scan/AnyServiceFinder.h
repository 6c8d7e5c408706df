// AnyServiceFinder: the engine that learns the services of the multiplex tuner 0 is locked to,
// as the tuner, the scan code and the control task hold it. It observes the tuner; the other
// operations post work to the finder's own thread, set flags it reads, or pass through to the
// NIT version keeper and the alternative frequency store behind it.
//
// The simple flag getters and setters read and write single values without a lock; attach and
// detach take the finder's observer lock and must not be called from inside a report.
#ifndef SLX_ANYSERVICEFINDER_H
#define SLX_ANYSERVICEFINDER_H

#include "slx/acquisition/AnyTunerObserver.h"
#include "slx/core/CountryIF.h"
#include "slx/core/TunerTypes.h"
#include "utilities/BasicArrays.h"

class AnyNITFilter;
class AnyServiceFinderObserver;
class NIT;

// The kind of installation a scan belongs to (0 at start); the finder only keeps it.
typedef int InstallationType;
// The cable network a German cable installation prefers (14: the one that numbers new
// programmes itself); 0 at start.
typedef int PreferredNetwork;

class AnyServiceFinder : public AnyTunerObserver {
public:
    ~AnyServiceFinder() override {}

    virtual bool initialise() = 0;
    virtual void attach(AnyServiceFinderObserver& observer) = 0;
    virtual void detach(AnyServiceFinderObserver& observer) = 0;
    virtual void setCountry(CountryCode country) = 0;
    virtual void setNITFilter(const AnyNITFilter& filter) = 0;
    virtual void enableCustomisableServiceSearch(bool enable) = 0;
    virtual void setFreeSatelliteModeEnabled(bool enabled) = 0;
    virtual int getNumberOfFreesatTS() { return 0; }
    virtual bool deleteAlternativeFrequencyList() = 0;
    virtual bool clearNitVersionList(NetworkType type) = 0;
    virtual bool getAlternativesForFrequency(ArrayOfInt& alternatives, int& frequency) = 0;
    virtual bool findAlternativeFrequencies(const NIT& nit) = 0;
    virtual bool setInstallationType(InstallationType type) = 0;
    virtual bool setSDTVersion(unsigned transportStreamId, unsigned originalNetworkId, unsigned version) = 0;
    virtual void setNitRequiredFlag() = 0;
    virtual void clearNitRequiredFlag() = 0;
    virtual void setInScanning(bool inScanning) = 0;
    virtual bool isServiceListUpdateFromSDTRequired() = 0;
    virtual void clearServiceListUpdateFromSDTRequiredFlag() = 0;
    virtual bool isServiceListUpdateFromNITRequired() = 0;
    virtual void clearServiceListUpdateFromNITRequiredFlag() = 0;
    virtual bool isServiceListUpdateFromNITCompleted() = 0;
    virtual bool isServiceListUpdateWrittenToNVRAMRequired() = 0;
    virtual void setServiceListUpdateWrittenToNVRAMRequired(bool required) = 0;
    virtual bool isServiceListFindCompleteMessageSent() = 0;
    virtual void setParsingServiceDetailsEnabled(bool enabled) = 0;
    virtual NetworkType getServiceListUpdateNetworkType() = 0;
    virtual void setCablePreferredNetwork(PreferredNetwork network) = 0;
};

#endif
