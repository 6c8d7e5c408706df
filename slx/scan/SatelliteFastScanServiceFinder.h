// SatelliteFastScanServiceFinder: the service finder for satellite networks in fast-scan mode.
// Instead of reading every transponder it is tuned to, it builds the whole service list of the
// searched LNB from the NIT of one locked transponder (preferred network 5, original network id
// 0x46): the NIT's transport-stream loop names every transponder with its services and logical
// channel numbers; the SDTs that follow complete the services with names, providers and types;
// 20 s after the NIT the services no SDT described are reported with default details ("New
// program"). It reports like the ordinary finder: foundServices, foundNoServices, findComplete.
//
// An active object: tuner events, NITs and SDTs only post messages to its thread
// "SatelliteFastScanServiceFinder", which does all processing and all reports. Reports go to the
// primary observer outside the observer lock, then to the attached observers under it (findComplete
// to the attached observers only). Observers must not attach or detach from inside a report. The
// settings (LNB, preferred network, country) are made by the control task before a scan starts.
#ifndef SLX_SCAN_SATELLITEFASTSCANSERVICEFINDER_H
#define SLX_SCAN_SATELLITEFASTSCANSERVICEFINDER_H

#include "slx/acquisition/NITClient.h"
#include "slx/acquisition/SDTClient.h"
#include "slx/core/LNBInfoWithOrbitalPosition.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/scan/AnyServiceFinder.h"
#include "slx/scan/SatelliteTSEntry.h"
#include "slx/scan/ServiceFinderObservers.h"
#include "slx/servicelist/AnyServiceFinderObserver.h"
#include "slx/tables/NIT.h"
#include "slx/tables/SDT.h"
#include "utilities/Active.h"
#include "utilities/MessageQueue.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <vector>

class AnyNITHub;
class AnyNITVersionKeeper;
class AnySDTCache;
class NITSubtableConstIterator;

class SatelliteFastScanServiceFinder : public AnyServiceFinder, public NITClient, public SDTClient, public Active {
public:
    enum : unsigned { QUEUE_SIZE = 256, THREAD_STACK = 4096, INCOMPLETE_SERVICES_MS = 20000, TERMINATE_RETRY_MS = 100 };
    enum : PreferredNetwork { FAST_SCAN_NETWORK = 5 };
    enum : unsigned { FAST_SCAN_ONID = 0x46, SATELLITE_NETWORK_TYPE = 34 };
    static const ZIDAD_TaskPriority THREAD_PRIORITY = 2;

    SatelliteFastScanServiceFinder(AnyServiceFinderObserver& primaryObserver, AnyNITHub& nitHub, AnySDTCache& sdtHub,
                                   AnyNITVersionKeeper* nitVersionKeeper);
    // Leaves both hubs, ends the thread (retrying every 100 ms while the queue refuses the
    // terminate message) and waits for it.
    ~SatelliteFastScanServiceFinder() override;

    // The queue, the mutex, then the thread; false at the first step that fails.
    bool initialise() override;
    // Appends the observer unless it is attached already or sixteen are.
    void attach(AnyServiceFinderObserver& observer) override;
    // Removes it, moving the last one into its place.
    void detach(AnyServiceFinderObserver& observer) override;

    // Appends the pairs (earlier ones stay).
    void setListOfLNBInfoWithOrbitalPosition(const ArrayOfLNBInfoWithOrbitalPosition& positions);
    void setSearchedLNBId(int lnbId) { m_searchedLNBId = lnbId; }
    void setSatellitePreferredNetwork(PreferredNetwork network) { m_satellitePreferredNetwork = network; }
    void setListOfSearchedLNBIds(const ArrayOfInt& ids);
    void setCountry(CountryCode country) override { m_country = country; }
    // The LNB of the first pair at the position (east) or at minus the position (west); -1 when
    // none.
    int getLNBIDWithCorrespondingOrbitalPosition(short position, bool east);

    // Tuner events: each becomes a message to the thread.
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) override;
    void lockFailed(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockSucceededAnalog(const TransportStreamAddress&, AnyTuner&) override {}
    void lockFailedAnalog(const TransportStreamAddress&, AnyTuner&) override {}
    // Hub call-backs: fresh tables become messages to the thread.
    void update(const CountedPointerOfNIT& nit, bool fresh) override;
    void update(const CountedPointerOfSDT& sdt, bool fresh) override;

    bool terminateThread();

    // Settings of the ordinary finder with no effect here.
    void setNITFilter(const AnyNITFilter&) override {}
    void enableCustomisableServiceSearch(bool) override {}
    void setFreeSatelliteModeEnabled(bool) override {}
    bool deleteAlternativeFrequencyList() override { return false; }
    bool clearNitVersionList(NetworkType) override { return false; }
    bool getAlternativesForFrequency(ArrayOfInt&, int&) override { return false; }
    bool findAlternativeFrequencies(const NIT&) override { return false; }
    bool setInstallationType(InstallationType) override { return true; }
    bool setSDTVersion(unsigned, unsigned, unsigned) override { return true; }
    void setNitRequiredFlag() override {}
    void clearNitRequiredFlag() override {}
    void setInScanning(bool) override {}
    bool isServiceListUpdateFromSDTRequired() override { return false; }
    void clearServiceListUpdateFromSDTRequiredFlag() override {}
    bool isServiceListUpdateFromNITRequired() override { return m_updateFromNITRequired; }
    void clearServiceListUpdateFromNITRequiredFlag() override { m_updateFromNITRequired = false; }
    bool isServiceListUpdateFromNITCompleted() override { return m_updateFromNITRequired; }
    bool isServiceListUpdateWrittenToNVRAMRequired() override { return false; }
    void setServiceListUpdateWrittenToNVRAMRequired(bool) override {}
    bool isServiceListFindCompleteMessageSent() override { return false; }
    void setParsingServiceDetailsEnabled(bool) override {}
    NetworkType getServiceListUpdateNetworkType() override { return static_cast<NetworkType>(SATELLITE_NETWORK_TYPE); }
    void setCablePreferredNetwork(PreferredNetwork) override {}
    int getNumberOfFreesatTS() override { return 0; }

    // Its own flags.
    bool isServiceListUpdateRequired() const { return m_serviceListUpdateRequired; }
    void setServiceListUpdateRequired(bool required) { m_serviceListUpdateRequired = required; }
    bool isServiceListUpdateCompleted() const { return m_serviceListUpdateRequired && m_allTransportStreamsComplete; }
    void setVersionControlRequired(bool required) { m_versionControlRequired = required; }
    void setCurrentFSTVersion(unsigned version) { m_currentFSTVersion = version; }
    unsigned getCurrentFSTVersion() const { return m_currentFSTVersion; }

protected:
    void threadMain() override;

private:
    void post(AnyMessage* message);
    void startLookingForServiceInformation();
    void stopLookingForServiceInformation();
    bool isFastScanNIT(const NIT& nit) const;
    void processNIT(const NIT& nit);
    void addTSEntry(const NITSubtableConstIterator& entry);
    void updateClientsFromSDT(const SDT& sdt);
    void parseServiceDetailsFromSDT(const SDT& sdt, SatelliteTSEntry& entry);
    void updateClientsFromIncompleteServices();
    UString networkName() const;
    void broadcastFoundServices(const CountedPointerOfSolvaneServices& services);
    void broadcastFoundNoServices();
    void broadcastFindComplete();

    std::vector<SatelliteTSEntry> m_tsEntries;
    ServiceFinderObservers m_observers;
    ZidadMutex m_mutex;  // guards the LNB settings below
    TransportStreamAddress m_currentAddress;
    AnyNITHub& m_nitHub;
    AnySDTCache& m_sdtHub;
    CountedPointerOfNIT m_currentNIT;
    CountedPointerOfSDT m_currentSDT;
    bool m_sdtReceived;
    bool m_nitProcessed;
    size_t m_completeCount;
    std::atomic<CountryCode> m_country;
    std::atomic<bool> m_updateFromNITRequired;
    std::atomic<bool> m_serviceListUpdateRequired;
    std::atomic<bool> m_allTransportStreamsComplete;
    // Guarded by m_mutex: the control task sets them before a scan.
    ArrayOfLNBInfoWithOrbitalPosition m_lnbPositions;
    ArrayOfInt m_searchedLNBIds;
    MessageQueue m_queue;
    AnyNITVersionKeeper* m_nitVersionKeeper;
    std::atomic<int> m_searchedLNBId;
    std::atomic<PreferredNetwork> m_satellitePreferredNetwork;
    std::atomic<unsigned> m_currentFSTVersion;
    std::atomic<bool> m_versionControlRequired;
    bool m_threadStarted;
};

#endif
