// ServiceFinderProxy: the one service finder the tuner, the scan code and the control task talk
// to, in front of the real finders registered per network-type mask (the service finder for all
// types; the satellite fast-scan finder for satellite while it is enabled). Tuner events go to
// the first entry whose mask shares a bit with the address's network type; settings go to every
// entry's finder; queries combine the answers.
//
// Every routed or forwarded call runs under the proxy's mutex, while the finder runs the call
// (the finders' operations only post, read or write flags, or take their own observer lock).
// The proxy owns none of the finders.
#ifndef SLX_SERVICEFINDERPROXY_H
#define SLX_SERVICEFINDERPROXY_H

#include "slx/scan/AnyServiceFinder.h"
#include "utilities/ZidadMutex.h"

#include <functional>
#include <vector>

class ServiceFinderProxy : public AnyServiceFinder {
public:
    struct ServiceFinderEntry {
        int mask;
        AnyServiceFinder* finder;
    };

    // The mask of every network type, for which the control task registers the service finder.
    enum : int { ALL_NETWORK_TYPES = 127 };

    ServiceFinderProxy() {}

    // Makes the mutex.
    bool initialise() override;
    // Registers the finder for the mask: an entry of the same mask takes the new finder; an
    // entry whose mask lies inside the new one takes both; an entry that overlaps keeps only its
    // bits outside and the search goes on; otherwise a new entry is appended. False for mask 0.
    bool registerServiceFinder(int mask, AnyServiceFinder& finder);
    // The table, in order (tests and diagnostics).
    std::vector<ServiceFinderEntry> entries() const;

    void tuneStarted(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) override;
    void lockFailed(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockInProgress(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lostLock(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockSucceededAnalog(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockFailedAnalog(const TransportStreamAddress& address, AnyTuner& tuner) override;

    void attach(AnyServiceFinderObserver& observer) override;
    void detach(AnyServiceFinderObserver& observer) override;
    void setCountry(CountryCode country) override;
    void setNITFilter(const AnyNITFilter&) override {}
    void enableCustomisableServiceSearch(bool enable) override;
    void setFreeSatelliteModeEnabled(bool enabled) override;
    int getNumberOfFreesatTS() override { return 0; }
    bool deleteAlternativeFrequencyList() override { return false; }
    bool clearNitVersionList(NetworkType) override { return false; }
    bool getAlternativesForFrequency(ArrayOfInt& alternatives, int& frequency) override;
    bool findAlternativeFrequencies(const NIT& nit) override;
    bool setInstallationType(InstallationType type) override;
    bool setSDTVersion(unsigned, unsigned, unsigned) override { return true; }
    void setNitRequiredFlag() override;
    void clearNitRequiredFlag() override;
    void setInScanning(bool inScanning) override;
    bool isServiceListUpdateFromSDTRequired() override { return false; }
    void clearServiceListUpdateFromSDTRequiredFlag() override {}
    bool isServiceListUpdateFromNITRequired() override;
    void clearServiceListUpdateFromNITRequiredFlag() override;
    bool isServiceListUpdateFromNITCompleted() override;
    bool isServiceListUpdateWrittenToNVRAMRequired() override;
    void setServiceListUpdateWrittenToNVRAMRequired(bool required) override;
    bool isServiceListFindCompleteMessageSent() override { return false; }
    void setParsingServiceDetailsEnabled(bool) override {}
    NetworkType getServiceListUpdateNetworkType() override;
    void setCablePreferredNetwork(PreferredNetwork network) override;

private:
    ServiceFinderProxy(const ServiceFinderProxy&) = delete;
    ServiceFinderProxy& operator=(const ServiceFinderProxy&) = delete;

    // Under the mutex: the call on the first finder whose mask matches the address's type.
    void route(const TransportStreamAddress& address, const std::function<void(AnyServiceFinder&)>& call);
    // Under the mutex: the call on every entry's finder in table order.
    void forEach(const std::function<void(AnyServiceFinder&)>& call);
    // Under the mutex: whether any entry's finder answers true.
    bool any(const std::function<bool(AnyServiceFinder&)>& query);

    mutable ZidadMutex m_mutex;  // guards m_finders; held while a finder runs a routed call
    std::vector<ServiceFinderEntry> m_finders;
};

#endif
