// ServiceFinder: turns the SI tables of the multiplex tuner 0 is locked to into lists of Service
// records and hands them to its observers. A channel scan, the background service list upkeep
// and the IP service list files all use it the same way.
//
// An active object: tuner events, SDTs, NITs, PMT news, country and filter changes and service
// list files become messages to its thread "ServiceFinder", which waits for the SDT, the PMTs of
// its services and (when required) the NIT of each locked multiplex, at most 35 s from the lock,
// then reports foundServices, or foundNoServices when the multiplex has no SDT by then.
//
// Reports go first to the primary observer (the service list), outside the observer lock, then,
// under it, to every attached observer in attach order; all on the finder's thread. Observers
// must not attach or detach from inside a report. The hub call-backs and tuner events only post
// (never waiting; a message the full queue refuses is dropped). The flag getters and setters read
// and write single values without a lock.
//
// The NIT version keeper and the alternative frequency store are reached through their faces;
// either may be absent (null): the forwards to an absent one answer false, and without a keeper
// no NIT version ever counts as changed.
#ifndef SLX_SERVICEFINDER_H
#define SLX_SERVICEFINDER_H

#include "slx/acquisition/NITClient.h"
#include "slx/acquisition/PMTClient.h"
#include "slx/acquisition/SDTClient.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/scan/AnyServiceFinder.h"
#include "slx/scan/NITTransportStreamEntry.h"
#include "slx/scan/ServiceFinderObservers.h"
#include "slx/servicelist/AnyServiceListFileUpdateObserver.h"
#include "slx/servicelist/Service.h"
#include "utilities/Active.h"
#include "utilities/MessageQueue.h"
#include "utilities/UString.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <vector>

class AnyAlternativeFrequencyStorage;
class AnyNITHub;
class AnyNITVersionKeeper;
class AnyPMTCache;
class AnySDTCache;
class NITSubtableConstIterator;
class SDTVersionKeeper;
class ServiceList;

class ServiceFinder : public AnyServiceFinder,
                      public SDTClient,
                      public PMTClient,
                      public NITClient,
                      public AnyServiceListFileUpdateObserver,
                      public Active {
public:
    enum : unsigned {
        QUEUE_SIZE = 256,
        THREAD_STACK = 0x8000,
        SI_TIMEOUT_MS = 35000,
        TERMINATE_RETRY_MS = 100
    };
    enum : CountryCode { DENMARK = 2, FINLAND = 3, GERMANY = 5, NORWAY = 8, SWEDEN = 12, NO_COUNTRY = 0xFFFF };
    enum : unsigned { NORWAY_ONID = 0x2242, GERMAN_NEW_PROGRAM_ONID = 9999, DATA_BROADCAST_ID = 0x111 };
    enum : PreferredNetwork { NETWORK_NUMBERING_NEW_PROGRAMS = 14 };
    static const ZIDAD_TaskPriority THREAD_PRIORITY = 2;

    // One service of a transport-stream entry built from a NIT.
    struct ServiceInfoEntry {
        explicit ServiceInfoEntry(unsigned id = 0, ServiceType type = 0)
            : serviceId(id), serviceType(type), logicalChannelNumber(-1), visible(true), complete(false),
              hdSimulcastVisible(false), hdSimulcastLogicalChannelNumber(-1) {}
        unsigned serviceId;
        ServiceType serviceType;  // 0: not yet known
        int logicalChannelNumber;  // -1: none
        bool visible;
        bool complete;  // reported
        bool hdSimulcastVisible;
        int hdSimulcastLogicalChannelNumber;  // -1: none
    };

    // One transport stream of a NIT, on a channel of the country's plan.
    class TSEntry : public NITTransportStreamEntry<ServiceInfoEntry> {
    public:
        TSEntry(unsigned tsid, unsigned onid, int channel)
            : NITTransportStreamEntry<ServiceInfoEntry>(TransportStreamAddress(channel), tsid, onid) {}
    };

    // nitVersions, alternatives and sdtVersions may be null (absent).
    ServiceFinder(ServiceList& primary, AnySDTCache& sdtHub, AnyPMTCache& pmtHub, unsigned pmtHubTuner, AnyNITHub& nitHub,
                  CountryCode country, AnyNITVersionKeeper* nitVersions, AnyAlternativeFrequencyStorage* alternatives,
                  SDTVersionKeeper* sdtVersions);
    // Stops looking for SI, ends the thread (retrying every 100 ms while the queue refuses the
    // terminate message) and waits for it.
    ~ServiceFinder() override;

    // Makes the queue and the lock and starts the thread; false at the first step that fails.
    bool initialise() override;

    void attach(AnyServiceFinderObserver& observer) override;
    void detach(AnyServiceFinderObserver& observer) override;
    void setCountry(CountryCode country) override;
    void setNITFilter(const AnyNITFilter& filter) override;
    void enableCustomisableServiceSearch(bool) override {}
    void setFreeSatelliteModeEnabled(bool) override {}
    bool deleteAlternativeFrequencyList() override;
    bool clearNitVersionList(NetworkType type) override;
    bool getAlternativesForFrequency(ArrayOfInt& alternatives, int& frequency) override;
    bool findAlternativeFrequencies(const NIT& nit) override;
    bool setInstallationType(InstallationType type) override;
    bool setSDTVersion(unsigned transportStreamId, unsigned originalNetworkId, unsigned version) override;
    void setNitRequiredFlag() override { m_nitRequired = true; }
    void clearNitRequiredFlag() override { m_nitRequired = false; }
    void setInScanning(bool inScanning) override { m_inScanning = inScanning; }
    bool isServiceListUpdateFromSDTRequired() override { return false; }
    void clearServiceListUpdateFromSDTRequiredFlag() override {}
    bool isServiceListUpdateFromNITRequired() override { return m_updateFromNITRequired; }
    void clearServiceListUpdateFromNITRequiredFlag() override;
    bool isServiceListUpdateFromNITCompleted() override { return m_updateFromNITRequired && m_updateFromNITCompleted; }
    bool isServiceListUpdateWrittenToNVRAMRequired() override { return m_writtenToNVRAMRequired; }
    void setServiceListUpdateWrittenToNVRAMRequired(bool required) override { m_writtenToNVRAMRequired = required; }
    bool isServiceListFindCompleteMessageSent() override { return m_findCompleteSent; }
    void setParsingServiceDetailsEnabled(bool enabled) override { m_parsingEnabled = enabled; }
    NetworkType getServiceListUpdateNetworkType() override { return m_updateNetworkType; }
    void setCablePreferredNetwork(PreferredNetwork network) override { m_cablePreferredNetwork = network; }

    // Tuner observer (the tuner's thread).
    void tuneStarted(const TransportStreamAddress&, AnyTuner&) override {}
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) override;
    void lockFailed(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockSucceededAnalog(const TransportStreamAddress&, AnyTuner&) override {}
    void lockFailedAnalog(const TransportStreamAddress&, AnyTuner&) override {}

    // Hub clients (the hubs' threads, their locks held): post only.
    void update(const CountedPointerOfSDT& sdt, bool fresh) override;
    void update(const CountedPointerOfNIT& nit, bool fresh) override;
    void update(const TransportStreamAddress& address, const CountedPointerOfPMT& pmt, int numPmtsInPat) override;
    void remove(const TransportStreamAddress& address, unsigned programNumber) override;
    void missing(const TransportStreamAddress& address, unsigned programme) override;

    // Service list file observer: posts the entries.
    void serviceListFileUpdated(CountedPointerOfVectorOfServiceListFileData records) override;

    // True when the thread has handled every message posted so far, with the completion check
    // and the reports that follow them, and waits for the next one.
    bool isIdle() const;

protected:
    void threadMain() override;

private:
    ServiceFinder(const ServiceFinder&) = delete;
    ServiceFinder& operator=(const ServiceFinder&) = delete;

    // Posts without waiting; a message the queue refuses is deleted.
    void post(AnyMessage* message);

    // On the finder's thread.
    void transportStreamLocked(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds);
    void startLookingForSI();
    void stopLookingForSI();
    void checkSiComplete();
    bool pmtsSettled() const;
    void handleSDT(const CountedPointerOfSDT& sdt);
    // False when the message ended waiting for this multiplex.
    void handleNIT(const CountedPointerOfNIT& nit, bool& locked, bool& waiting, unsigned& start);
    NetworkType currentNetworkType() const { return m_currentAddress.getNetworkType(); }

    // Service records (on the finder's thread).
    void parseForServiceDetails();
    void processNIT(const NIT& nit);
    void addTSEntry(const NITSubtableConstIterator& entry);
    void updateClientsFromSDT(const SDT& sdt);
    void parseForServiceDetails(const SDT& sdt, TSEntry& entry);
    void parseForServiceDetails(const CountedPointerOfVectorOfServiceListFileData& list);
    bool scrambledByPmt(unsigned serviceId) const;
    void appendGermanNewPrograms(ArrayOfService& services);
    UString currentNetworkName() const;

    // Reports.
    void broadcastFoundServices(const TransportStreamAddress& address, const CountedPointerOfSolvaneServices& services,
                                const UString& networkName);
    void broadcastFoundNoServices(const TransportStreamAddress& address);
    void broadcastFindComplete();

    std::vector<TSEntry> m_tsEntries;
    ServiceFinderObservers m_observers;
    TransportStreamAddress m_currentAddress;
    std::vector<unsigned char> m_plpIds;
    TransportStreamAddress m_savedNITAddress;
    AnySDTCache& m_sdtHub;
    AnyNITHub& m_nitHub;
    AnyPMTCache& m_pmtHub;
    ServiceList& m_primary;
    const AnyNITFilter* m_nitFilter;
    CountryCode m_country;
    CountedPointerOfNIT m_currentNIT;
    CountedPointerOfSDT m_currentSDT;
    std::vector<CountedPointerOfSDT> m_sdts;  // every fresh SDT actual since the last lock
    bool m_sdtComplete;
    bool m_nitPresent;
    std::atomic<bool> m_nitRequired;
    bool m_pmtsComplete;
    MessageQueue m_queue;
    std::atomic<unsigned> m_posted{0};
    std::atomic<unsigned> m_handledAtWait{0};
    AnyNITVersionKeeper* m_nitVersions;
    AnyAlternativeFrequencyStorage* m_alternatives;
    std::atomic<InstallationType> m_installationType;
    bool m_sdtVersionChanged;
    SDTVersionKeeper* m_sdtVersions;
    unsigned m_completedEntries;
    std::atomic<bool> m_inScanning;
    std::atomic<bool> m_updateFromNITRequired;
    std::atomic<bool> m_updateFromNITCompleted;
    std::atomic<bool> m_writtenToNVRAMRequired;
    std::atomic<bool> m_parsingEnabled;
    std::atomic<bool> m_findCompleteSent;
    std::atomic<NetworkType> m_updateNetworkType;
    std::atomic<PreferredNetwork> m_cablePreferredNetwork;
    // The current address as the hub call-backs compare it (they run on other threads).
    mutable ZidadMutex m_addressMutex;
    TransportStreamAddress m_postedAddress;
    bool m_threadStarted;
    bool m_siReported;
};

#endif
