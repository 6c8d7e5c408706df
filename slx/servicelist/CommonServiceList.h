// CommonServiceList: the one implementation of the service list. Entries keep the order in which
// services were first added; a hash index of B buckets finds an entry by service handle (handle h
// in bucket |h| mod B, B sized from the maximum number of services at start-up). Positions in the
// index are 16-bit, so the list holds at most 32,767 services; a further new service is refused.
//
// The mutex guards entries, index, channel list, network names and the changed flags; every
// operation that reads or changes them takes it, once. The lookups that consult a tuner copy
// their candidates under the mutex and ask the tuner after releasing it, so the list's mutex is
// never held while the tuner takes its own locks. Iterators copy the entry they read under it.
//
// Services are saved through a chain of storage adapters (addServiceStorageAdapter); without
// one no service can be written or read.
#ifndef SLX_COMMONSERVICELIST_H
#define SLX_COMMONSERVICELIST_H

#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/CommonChannelList.h"
#include "slx/servicelist/HashTableEntryOfShort.h"
#include "slx/servicelist/NetworkListEntry.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/servicelist/ServiceListEntry.h"
#include "slx/servicelist/ServiceStorageAdapter.h"
#include "utilities/ZidadMutex.h"

#include <memory>
#include <vector>

class PreferredChannelTracker;

class CommonServiceList : public ServiceList {
public:
    enum : int { MAXIMUM_ENTRIES = 32767 };
    enum : unsigned { VERSION_MINOR = 18 };

    // The version becomes (prefix x 65536) + 18; start-up passes 0x9000.
    explicit CommonServiceList(unsigned short versionPrefix);
    ~CommonServiceList() override;

    // Prepares the mutex and sizes the index from ZAZ_SettingsMaxNumberOfServices.
    bool initialise();
    // The same with a given maximum number of services.
    bool initialise(int maximumServices);
    // The number of index buckets for a maximum number of services: the largest value of the
    // prime table not above maximum / 5, at least 19.
    static unsigned bucketCountFor(int maximumServices);
    unsigned bucketCount() const { return m_bucketCount; }
    // Appends the adapter (owned from now on) to the chain that writes and reads services;
    // false for none.
    bool addServiceStorageAdapter(ServiceStorageAdapter* adapter);
    // Copies the entry at a position (for iterators); false outside the list.
    bool entryAt(int position, ServiceListEntry& out) const;

    void foundServices(int, const TransportStreamAddress& address, CountedPointerOfSolvaneServices services,
                       const UString& networkName) override;
    void foundNoServices(int, const TransportStreamAddress& address) override;
    void findComplete() override {}

    bool addService(const Service& service) override;
    ServiceListConstIterator begin() const override;
    ServiceListConstIterator end() const override;

    bool serviceExists(int handle) const override;
    bool serviceExists(unsigned onid, unsigned serviceId, bool includeDeleted) const override;
    bool lookupServiceInformation(int handle, DIRU_DVBService& out) const override;
    bool lookup(int handle, TransportStreamAddress& address) const override;
    bool lookup(const DIRU_DVBService& query, ArrayOfInt& handles, bool includeDeleted) const override;
    bool lookup(unsigned onid, unsigned serviceId, ArrayOfInt& handles, bool includeDeleted) const override;
    bool lookup(const AnyTuner& tuner, const DIRU_DVBService& query, int& handle, bool includeDeleted,
                bool preferCurrent) const override;
    bool lookup(const AnyTuner& tuner, unsigned onid, unsigned serviceId, int& handle, bool includeDeleted,
                bool preferCurrent) const override;
    bool lookupByLcn(const AnyTuner& tuner, int lcn, int& handle, bool includeDeleted) const override;
    bool lookupService(int handle, Service& out) const override;
    // A record under another handle than the one it replaces moves in the index; false when that
    // handle names another service.
    bool updateService(int handle, Service& service) override;
    bool lookupNetworkName(int channelHandle, UString& out) const override;

    bool channelExists(int channelHandle) const override;
    bool channelExists(unsigned onid, unsigned tsid, bool includeDeleted) const override;
    bool channelValid(int channelHandle) const override;
    bool lookupChannel(int channelHandle, TransportStreamAddress& address) const override;
    bool lookupChannel(const TransportStreamAddress& address, int& channelHandle) const override;
    bool lookupChannel(int channelHandle, unsigned& nid, unsigned& onid, unsigned& tsid) const override;
    bool lookupChannel(unsigned onid, unsigned tsid, ArrayOfInt& channelHandles, bool includeDeleted) const override;
    bool lookupChannel(const AnyTuner& tuner, unsigned onid, unsigned tsid, int& channelHandle,
                       bool includeDeleted) const override;

    bool saveToNVStorage() override { return true; }
    bool readFromNVStorage() override { return true; }

    bool remove(int handle) override;
    void clear() override;
    void purgeList() override;
    bool updateServiceCiPlusStatus(int handle, bool ciPlusProtected) override;
    // False also when no channel handle is left for the new channel.
    bool updateServiceChannelNo(int handle, int& channelNumber) override;
    bool addDownloadedService(const TransportStreamAddress& address, Service& service, const UString& networkName) override;

    void markServiceUIDeletedState(int handle, bool deleted, bool all, bool mark) override;
    bool getServiceUIDeletedState(int handle, bool& deleted, bool& mark) const override;
    bool changedSinceLastSave() const override;
    bool updateServiceNames() override;
    void clearChanged() override;
    bool isNVRAMCorrupt() const override { return false; }

    bool write(int handle, AnyStreamStorage& storage) const override;
    bool read(int& handle, AnyStreamStorage& storage) override;
    bool writeChannel(int channelHandle, AnyStreamStorage& storage) const override;
    bool readChannel(AnyStreamStorage& storage) override;
    bool writeNetwork(int channelHandle, AnyStreamStorage& storage) const override;
    bool readNetwork(AnyStreamStorage& storage) override;
    bool writeServiceData(ServiceListEntry entry, AnyStreamStorage& storage) const override;
    bool readServiceData(int& handle, AnyStreamStorage& storage) override;

    unsigned version() const override { return m_version; }
    unsigned versionOfChannelList() const override { return m_channels->versionOfChannelList(); }
    unsigned versionOfNetworkList() const override { return m_version; }
    int size() const override;
    int sizeOfChannelList() const override;
    void generateServiceHandle(int channelHandle, Service& service) override;

private:
    // A service whose channel the tracker lookups may offer: its handles and channel address.
    struct Candidate {
        int handle;
        int channelHandle;
        TransportStreamAddress address;
    };
    typedef std::vector<Candidate> Candidates;

    CommonServiceList(const CommonServiceList&) = delete;
    CommonServiceList& operator=(const CommonServiceList&) = delete;

    // The entry of a handle, or null (mutex held).
    ServiceListEntry* findLocked(int handle);
    const ServiceListEntry* findLocked(int handle) const;
    ArrayOfHashTableEntryOfShort& bucketOf(int handle) const;
    // Adds the service or updates the stored one of its handle (mutex held); when setNotFound,
    // a found entry's not-found mark takes notFound. False only when the list is full.
    bool addOrUpdateLocked(const Service& service, bool setNotFound, bool notFound);
    void markChannelNotFoundLocked(int channelHandle);
    void storeNetworkNameLocked(int channelHandle, const UString& name);
    // Adds the channel and stores the network name for it (mutex held); nothing for handle -1.
    void addChannelLocked(int channelHandle, const TransportStreamAddress& address, const UString& networkName);
    void foundNoServicesLocked(const TransportStreamAddress& address);
    bool removeLocked(int handle);
    // Drops the index entry of the handle.
    void unindexLocked(int handle);
    // Points the handle's index entry at the position, adding one when there is none.
    void indexLocked(int handle, int position);
    void rebuildIndexLocked();
    bool writeServiceDataLocked(const ServiceListEntry& entry, AnyStreamStorage& storage) const;
    bool readServiceDataLocked(int& handle, AnyStreamStorage& storage);
    // Offers each candidate's address to the tracker and answers the handle of the last one it
    // preferred (called without the mutex).
    static bool pickPreferred(const AnyTuner& tuner, const Candidates& candidates, PreferredChannelTracker& tracker,
                              int& handle);
    // The entries that match whose channel address is known, in list order (mutex taken inside).
    template <typename Match>
    void collectCandidates(Match match, bool includeDeleted, Candidates& out) const;
    // Appends the handles of the entries that match, in list order (mutex taken inside).
    template <typename Match>
    bool collectHandles(Match match, bool includeDeleted, ArrayOfInt& handles) const;

    mutable ZidadMutex m_mutex;
    ArrayOfServiceListEntry m_entries;
    CommonChannelList m_channelList;
    AnyChannelList* m_channels;  // the channel list every channel operation goes through
    ArrayOfNetworkListEntry m_networks;
    std::unique_ptr<ArrayOfHashTableEntryOfShort[]> m_buckets;
    std::unique_ptr<ServiceStorageAdapter> m_adapters;  // the first adapter of the chain
    unsigned m_bucketCount;
    unsigned m_version;
    bool m_changed;
    bool m_namesChanged;
};

#endif
