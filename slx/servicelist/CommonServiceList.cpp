#include "slx/servicelist/CommonServiceList.h"

#include "porting/system/zaz_settings.h"
#include "profile/nvds/AnyStreamStorage.h"
#include "slx/servicelist/CommonServiceListConstIterator.h"
#include "slx/servicelist/PreferredChannelTracker.h"
#include "slx/servicelist/ServiceListNames.h"
#include "slx/servicelist/StoredRecord.h"
#include "utilities/QuoltTracer.h"

#include <new>

namespace {

QuoltTracer s_tracer("slx/servicelist", false);

const unsigned PRIMES[] = {19, 29, 37, 47, 59, 67, 79, 89, 97, 199, 397, 599, 797, 997, 1193, 1399, 1597, 1789, 1999};

const int WILDCARD = -1;

bool fieldMatches(int wanted, int value) { return wanted == WILDCARD || wanted == value; }

bool matchesQuery(const Service& s, const DIRU_DVBService& q) {
    return fieldMatches(q.serviceId, static_cast<int>(s.id())) && fieldMatches(q.transportStreamId, s.tsid()) &&
           fieldMatches(q.originalNetworkId, s.onid()) && fieldMatches(q.networkId, s.nid());
}

// A query for (original network id, service id) with the other two ids as wildcards.
DIRU_DVBService onidServiceQuery(unsigned onid, unsigned serviceId) {
    DIRU_DVBService q = {WILDCARD, static_cast<int>(onid), WILDCARD, static_cast<int>(serviceId)};
    return q;
}

// A query for (original network id, transport stream id).
DIRU_DVBService onidTsidQuery(unsigned onid, unsigned tsid) {
    DIRU_DVBService q = {WILDCARD, static_cast<int>(onid), static_cast<int>(tsid), WILDCARD};
    return q;
}

}  // namespace

CommonServiceList::CommonServiceList(unsigned short versionPrefix)
    : m_channels(&m_channelList),
      m_bucketCount(0),
      m_version((static_cast<unsigned>(versionPrefix) << 16) + VERSION_MINOR),
      m_changed(false),
      m_namesChanged(false) {}

CommonServiceList::~CommonServiceList() {}

bool CommonServiceList::initialise() { return initialise(ZAZ_SettingsMaxNumberOfServices()); }

bool CommonServiceList::initialise(int maximumServices) {
    if (!m_mutex.initialise()) return false;
    unsigned count = bucketCountFor(maximumServices);
    m_buckets.reset(new (std::nothrow) ArrayOfHashTableEntryOfShort[count]);
    if (!m_buckets) return false;
    m_bucketCount = count;
    m_channels = &m_channelList;
    return true;
}

unsigned CommonServiceList::bucketCountFor(int maximumServices) {
    int limit = maximumServices / 5;
    unsigned chosen = PRIMES[0];
    for (unsigned prime : PRIMES) {
        if (static_cast<int>(prime) <= limit) chosen = prime;
    }
    return chosen;
}

// ---- finding entries -----------------------------------------------------------------------

ArrayOfHashTableEntryOfShort& CommonServiceList::bucketOf(int handle) const {
    unsigned magnitude = handle < 0 ? 0u - static_cast<unsigned>(handle) : static_cast<unsigned>(handle);
    return m_buckets[magnitude % m_bucketCount];
}

ServiceListEntry* CommonServiceList::findLocked(int handle) {
    if (m_bucketCount == 0) return nullptr;
    for (const HashTableEntryOfShort& e : bucketOf(handle)) {
        if (e.handle != handle) continue;
        if (e.position < 0 || static_cast<unsigned>(e.position) >= m_entries.size()) return nullptr;
        return &m_entries[static_cast<unsigned>(e.position)];
    }
    return nullptr;
}

const ServiceListEntry* CommonServiceList::findLocked(int handle) const {
    return const_cast<CommonServiceList*>(this)->findLocked(handle);
}

template <typename Match>
bool CommonServiceList::collectHandles(Match match, bool includeDeleted, ArrayOfInt& handles) const {
    ZidadMutexLock lock(m_mutex);
    for (const ServiceListEntry& e : m_entries) {
        if ((includeDeleted || !e.uiDeleted) && match(e.service)) handles.push_back(e.service.handle());
    }
    return !handles.empty();
}

template <typename Match>
void CommonServiceList::collectCandidates(Match match, bool includeDeleted, Candidates& out) const {
    ZidadMutexLock lock(m_mutex);
    for (const ServiceListEntry& e : m_entries) {
        if ((!includeDeleted && e.uiDeleted) || !match(e.service)) continue;
        Candidate c = {e.service.handle(), e.service.channelHandle(), TransportStreamAddress()};
        if (m_channels->lookupChannel(c.channelHandle, c.address)) out.push_back(c);
    }
}

bool CommonServiceList::pickPreferred(const AnyTuner& tuner, const Candidates& candidates, PreferredChannelTracker& tracker,
                                      int& handle) {
    bool found = false;
    for (const Candidate& c : candidates) {
        tracker.trackChannel(tuner, c.address);
        if (tracker.lastTrackedPreferred()) {
            handle = c.handle;
            found = true;
        }
    }
    return found;
}

// ---- lookups -------------------------------------------------------------------------------

bool CommonServiceList::serviceExists(int handle) const {
    ZidadMutexLock lock(m_mutex);
    return findLocked(handle) != nullptr;
}

bool CommonServiceList::serviceExists(unsigned onid, unsigned serviceId, bool includeDeleted) const {
    ArrayOfInt handles;
    return lookup(onid, serviceId, handles, includeDeleted);
}

bool CommonServiceList::lookupServiceInformation(int handle, DIRU_DVBService& out) const {
    ZidadMutexLock lock(m_mutex);
    const ServiceListEntry* e = findLocked(handle);
    if (e == nullptr) return false;
    out.networkId = e->service.nid();
    out.originalNetworkId = e->service.onid();
    out.transportStreamId = e->service.tsid();
    out.serviceId = static_cast<int>(e->service.id());
    return true;
}

bool CommonServiceList::lookup(int handle, TransportStreamAddress& address) const {
    ZidadMutexLock lock(m_mutex);
    const ServiceListEntry* e = findLocked(handle);
    return e != nullptr && m_channels->lookupChannel(e->service.channelHandle(), address);
}

bool CommonServiceList::lookup(const DIRU_DVBService& query, ArrayOfInt& handles, bool includeDeleted) const {
    return collectHandles([&query](const Service& s) { return matchesQuery(s, query); }, includeDeleted, handles);
}

bool CommonServiceList::lookup(unsigned onid, unsigned serviceId, ArrayOfInt& handles, bool includeDeleted) const {
    return lookup(onidServiceQuery(onid, serviceId), handles, includeDeleted);
}

bool CommonServiceList::lookup(const AnyTuner& tuner, const DIRU_DVBService& query, int& handle, bool includeDeleted,
                               bool preferCurrent) const {
    Candidates candidates;
    collectCandidates([&query](const Service& s) { return matchesQuery(s, query); }, includeDeleted, candidates);
    PreferredChannelTracker tracker(preferCurrent);
    return pickPreferred(tuner, candidates, tracker, handle);
}

bool CommonServiceList::lookup(const AnyTuner& tuner, unsigned onid, unsigned serviceId, int& handle, bool includeDeleted,
                               bool preferCurrent) const {
    return lookup(tuner, onidServiceQuery(onid, serviceId), handle, includeDeleted, preferCurrent);
}

bool CommonServiceList::lookupByLcn(const AnyTuner& tuner, int lcn, int& handle, bool includeDeleted) const {
    if (lcn < 0) return false;
    Candidates candidates;
    collectCandidates([lcn](const Service& s) { return s.logicalChannel() == lcn; }, includeDeleted, candidates);
    PreferredChannelTracker tracker(true);
    return pickPreferred(tuner, candidates, tracker, handle);
}

bool CommonServiceList::lookupService(int handle, Service& out) const {
    ZidadMutexLock lock(m_mutex);
    const ServiceListEntry* e = findLocked(handle);
    if (e == nullptr) return false;
    out = e->service;
    return true;
}

bool CommonServiceList::lookupNetworkName(int channelHandle, UString& out) const {
    ZidadMutexLock lock(m_mutex);
    for (const NetworkListEntry& n : m_networks) {
        if (n.channelHandle == channelHandle) {
            out = n.networkName;
            return true;
        }
    }
    return false;
}

bool CommonServiceList::channelExists(int channelHandle) const {
    TransportStreamAddress address;
    return lookupChannel(channelHandle, address);
}

bool CommonServiceList::channelExists(unsigned onid, unsigned tsid, bool includeDeleted) const {
    ArrayOfInt channels;
    return lookupChannel(onid, tsid, channels, includeDeleted);
}

bool CommonServiceList::channelValid(int channelHandle) const {
    ZidadMutexLock lock(m_mutex);
    return m_channels->validHandle(channelHandle);
}

bool CommonServiceList::lookupChannel(int channelHandle, TransportStreamAddress& address) const {
    ZidadMutexLock lock(m_mutex);
    return m_channels->lookupChannel(channelHandle, address);
}

bool CommonServiceList::lookupChannel(const TransportStreamAddress& address, int& channelHandle) const {
    ZidadMutexLock lock(m_mutex);
    return m_channels->lookupChannel(address, channelHandle);
}

bool CommonServiceList::lookupChannel(int channelHandle, unsigned& nid, unsigned& onid, unsigned& tsid) const {
    ZidadMutexLock lock(m_mutex);
    for (unsigned i = m_entries.size(); i > 0; --i) {
        const Service& s = m_entries[i - 1].service;
        if (s.channelHandle() != channelHandle) continue;
        nid = static_cast<unsigned>(s.nid());
        onid = static_cast<unsigned>(s.onid());
        tsid = static_cast<unsigned>(s.tsid());
        return true;
    }
    return false;
}

bool CommonServiceList::lookupChannel(unsigned onid, unsigned tsid, ArrayOfInt& channelHandles, bool includeDeleted) const {
    ZidadMutexLock lock(m_mutex);
    DIRU_DVBService query = onidTsidQuery(onid, tsid);
    for (const ServiceListEntry& e : m_entries) {
        if ((!includeDeleted && e.uiDeleted) || !matchesQuery(e.service, query)) continue;
        int channel = e.service.channelHandle();
        bool known = false;
        for (int c : channelHandles) known = known || c == channel;
        if (!known) channelHandles.push_back(channel);
    }
    return !channelHandles.empty();
}

bool CommonServiceList::lookupChannel(const AnyTuner& tuner, unsigned onid, unsigned tsid, int& channelHandle,
                                      bool includeDeleted) const {
    DIRU_DVBService query = onidTsidQuery(onid, tsid);
    Candidates candidates;
    collectCandidates([&query](const Service& s) { return matchesQuery(s, query); }, includeDeleted, candidates);
    for (Candidate& c : candidates) c.handle = c.channelHandle;
    PreferredChannelTracker tracker(false);
    return pickPreferred(tuner, candidates, tracker, channelHandle);
}

// ---- changes -------------------------------------------------------------------------------

bool CommonServiceList::addService(const Service& service) {
    ZidadMutexLock lock(m_mutex);
    return addOrUpdateLocked(service, false, false);
}

bool CommonServiceList::addOrUpdateLocked(const Service& service, bool setNotFound, bool notFound) {
    ServiceListEntry* stored = findLocked(service.handle());
    if (stored == nullptr) {
        if (m_bucketCount == 0 || m_entries.size() >= static_cast<unsigned>(MAXIMUM_ENTRIES)) return false;
        ServiceListEntry entry = {service, setNotFound && notFound, true, false};
        HashTableEntryOfShort index = {service.handle(), static_cast<short>(m_entries.size())};
        m_entries.push_back(entry);
        bucketOf(service.handle()).push_back(index);
        m_changed = true;
        return true;
    }
    Service& old = stored->service;
    if (service.UseStoredSdtDetails() && service.networkType() == NETWORK_DVB_C) {
        old = Service(old.rawName(), old.rawProvider(), service.id(), service.handle(), service.logicalChannel(),
                      service.hdSimulcastLogicalChannelLcn(), service.channelHandle(), service.onid(), service.tsid(),
                      service.nid(), old.plpId(), old.nordigSimulcastReplacementSid(), old.country(), old.type(),
                      old.networkType(), static_cast<int>(service.flags() & ~static_cast<unsigned>(Service::USE_STORED_SDT_DETAILS)));
        m_changed = true;
    } else if (old != service) {
        m_changed = true;
        if (!(old.rawName() == service.rawName()) && service.networkType() == NETWORK_DVB_C) m_namesChanged = true;
        bool isb = old.isbProtectedService();
        bool xml = old.XMLProtectedService();
        bool ciPlus = old.ciPlusProtectedService();
        old = service;
        old.setIsbProtectedFlag(isb);
        old.setXMLProtectedFlag(xml);
        old.setCiPlusProtectedFlag(ciPlus);
    }
    if (setNotFound) stored->notFoundInLastScan = notFound;
    return true;
}

void CommonServiceList::generateServiceHandle(int channelHandle, Service& service) {
    service.setHandles(Service::makeHandle(channelHandle, service.id()), channelHandle);
}

void CommonServiceList::markChannelNotFoundLocked(int channelHandle) {
    for (ServiceListEntry& e : m_entries) {
        if (e.service.channelHandle() == channelHandle) e.notFoundInLastScan = true;
    }
}

void CommonServiceList::storeNetworkNameLocked(int channelHandle, const UString& name) {
    for (NetworkListEntry& n : m_networks) {
        if (n.channelHandle != channelHandle) continue;
        if (n.networkName != name) {
            n.networkName = name;
            m_changed = true;
        }
        return;
    }
    NetworkListEntry entry = {channelHandle, name};
    m_networks.push_back(entry);
    m_changed = true;
}

void CommonServiceList::addChannelLocked(int channelHandle, const TransportStreamAddress& address, const UString& networkName) {
    if (channelHandle == -1) return;  // every channel handle is taken
    m_channels->addChannel(channelHandle, address);
    storeNetworkNameLocked(channelHandle, networkName);
}

void CommonServiceList::foundServices(int, const TransportStreamAddress& address, CountedPointerOfSolvaneServices services,
                                      const UString& networkName) {
    ZidadMutexLock lock(m_mutex);
    if (services.isNull() || services->empty()) {
        foundNoServicesLocked(address);
        return;
    }
    ArrayOfService& found = *services;
    const int plp = found[0].plpId();
    int channelHandle = -1;
    if (plp == Service::NO_PLP) {
        m_channels->generateChannelHandle(address, channelHandle);
        markChannelNotFoundLocked(channelHandle);
    }
    bool channelAdded = false;
    for (Service& s : found) {
        TransportStreamAddress copy = address;
        int handleHere = channelHandle;
        if (plp != Service::NO_PLP) {
            copy.setPlpId(static_cast<unsigned>(s.plpId()));
            m_channels->generateChannelHandle(copy, handleHere);
            markChannelNotFoundLocked(handleHere);
        }
        if (s.channelHandle() == Service::NO_HANDLE) {
            generateServiceHandle(handleHere, s);
        } else if (s.analogService()) {
            // An analogue service's channel handle field carries its analogue channel number.
            TransportStreamAddress analogue(s.channelHandle(), ANALOG_TV_SYSTEM_DEFAULT);
            int analogueHandle = -1;
            m_channels->generateChannelHandle(analogue, analogueHandle);
            markChannelNotFoundLocked(analogueHandle);
            generateServiceHandle(analogueHandle, s);
            addChannelLocked(analogueHandle, analogue, networkName);
            channelAdded = true;
        } else {
            generateServiceHandle(s.channelHandle(), s);
        }
        if (plp != Service::NO_PLP) {
            addChannelLocked(handleHere, copy, networkName);
            channelAdded = true;
        }
    }
    if (!channelAdded) addChannelLocked(channelHandle, address, networkName);
    for (const Service& s : found) {
        // No channel handle was left for the service: it cannot be named, so it is not stored.
        if (s.channelHandle() == Service::NO_HANDLE) continue;
        addOrUpdateLocked(s, true, false);
    }
}

void CommonServiceList::foundNoServices(int, const TransportStreamAddress& address) {
    ZidadMutexLock lock(m_mutex);
    foundNoServicesLocked(address);
}

void CommonServiceList::foundNoServicesLocked(const TransportStreamAddress& address) {
    if (address.getNetworkType() == NETWORK_ANALOGUE) return;
    int channelHandle = -1;
    if (m_channels->lookupChannel(address, channelHandle)) markChannelNotFoundLocked(channelHandle);
}

void CommonServiceList::markServiceUIDeletedState(int handle, bool deleted, bool all, bool mark) {
    ZidadMutexLock lock(m_mutex);
    bool storedMark = deleted && mark;
    if (all) {
        for (ServiceListEntry& e : m_entries) {
            e.uiDeleted = deleted;
            e.uiDeletedMark = storedMark;
        }
        return;
    }
    ServiceListEntry* e = findLocked(handle);
    if (e == nullptr) return;
    e->uiDeleted = deleted;
    e->uiDeletedMark = storedMark;
}

bool CommonServiceList::getServiceUIDeletedState(int handle, bool& deleted, bool& mark) const {
    ZidadMutexLock lock(m_mutex);
    const ServiceListEntry* e = findLocked(handle);
    if (e == nullptr) return false;
    deleted = e->uiDeleted;
    mark = e->uiDeletedMark;
    return true;
}

bool CommonServiceList::changedSinceLastSave() const {
    ZidadMutexLock lock(m_mutex);
    return m_changed || m_channels->changed();
}

bool CommonServiceList::updateServiceNames() {
    ZidadMutexLock lock(m_mutex);
    bool changed = m_namesChanged;
    m_namesChanged = false;
    return changed;
}

void CommonServiceList::clearChanged() {
    ZidadMutexLock lock(m_mutex);
    m_changed = false;
    m_channels->clearChanged();
}

int CommonServiceList::size() const {
    ZidadMutexLock lock(m_mutex);
    return static_cast<int>(m_entries.size());
}

int CommonServiceList::sizeOfChannelList() const {
    ZidadMutexLock lock(m_mutex);
    return m_channels->size();
}

bool CommonServiceList::entryAt(int position, ServiceListEntry& out) const {
    ZidadMutexLock lock(m_mutex);
    if (position < 0 || static_cast<unsigned>(position) >= m_entries.size()) return false;
    out = m_entries[static_cast<unsigned>(position)];
    return true;
}

ServiceListConstIterator CommonServiceList::begin() const {
    return ServiceListConstIterator(new CommonServiceListConstIterator(*this, 0));
}

ServiceListConstIterator CommonServiceList::end() const {
    return ServiceListConstIterator(new CommonServiceListConstIterator(*this, size()));
}

// ---- removing ------------------------------------------------------------------------------

void CommonServiceList::unindexLocked(int handle) {
    ArrayOfHashTableEntryOfShort& bucket = bucketOf(handle);
    for (HashTableEntryOfShort* e = bucket.begin(); e != bucket.end(); ++e) {
        if (e->handle == handle) {
            bucket.erase(e);
            return;
        }
    }
}

void CommonServiceList::indexLocked(int handle, int position) {
    ArrayOfHashTableEntryOfShort& bucket = bucketOf(handle);
    for (HashTableEntryOfShort& e : bucket) {
        if (e.handle == handle) {
            e.position = static_cast<short>(position);
            return;
        }
    }
    HashTableEntryOfShort entry = {handle, static_cast<short>(position)};
    bucket.push_back(entry);
}

void CommonServiceList::rebuildIndexLocked() {
    for (unsigned b = 0; b < m_bucketCount; ++b) m_buckets[b].clear();
    for (unsigned i = 0; i < m_entries.size(); ++i) indexLocked(m_entries[i].service.handle(), static_cast<int>(i));
}

bool CommonServiceList::remove(int handle) {
    ZidadMutexLock lock(m_mutex);
    return removeLocked(handle);
}

bool CommonServiceList::removeLocked(int handle) {
    ServiceListEntry* e = findLocked(handle);
    if (e == nullptr) return false;
    unsigned position = m_entries.idx(e);
    unindexLocked(handle);
    m_entries.erase(e);
    for (unsigned i = position; i < m_entries.size(); ++i) indexLocked(m_entries[i].service.handle(), static_cast<int>(i));
    return true;
}

void CommonServiceList::purgeList() {
    ZidadMutexLock lock(m_mutex);
    // One pass that keeps the survivors in order, then one new index: the same outcome as
    // removing each purged entry from the last to the first.
    unsigned kept = 0;
    for (unsigned i = 0; i < m_entries.size(); ++i) {
        const ServiceListEntry& e = m_entries[i];
        if (e.notFoundInLastScan && e.uiDeleted) continue;
        if (kept != i) m_entries[kept] = e;
        ++kept;
    }
    if (kept == m_entries.size()) return;
    m_entries.erase(m_entries.begin() + kept, m_entries.end());
    rebuildIndexLocked();
    m_changed = true;
}

void CommonServiceList::clear() {
    ZidadMutexLock lock(m_mutex);
    if (!m_entries.empty()) m_changed = true;
    m_entries.clear();
    for (unsigned b = 0; b < m_bucketCount; ++b) m_buckets[b].clear();
    m_channels->clear();
    m_networks.clear();
}

// ---- updating ------------------------------------------------------------------------------

bool CommonServiceList::updateService(int handle, Service& service) {
    ZidadMutexLock lock(m_mutex);
    ServiceListEntry* e = findLocked(handle);
    if (e == nullptr) return false;
    if (service.handle() != handle) {
        // The index must follow the record to its new handle, which no other service may hold.
        if (findLocked(service.handle()) != nullptr) return false;
        unindexLocked(handle);
        indexLocked(service.handle(), static_cast<int>(m_entries.idx(e)));
    }
    e->service = service;
    return true;
}

bool CommonServiceList::updateServiceCiPlusStatus(int handle, bool ciPlusProtected) {
    ZidadMutexLock lock(m_mutex);
    ServiceListEntry* e = findLocked(handle);
    if (e == nullptr) return false;
    e->service.setCiPlusProtectedFlag(ciPlusProtected);
    return true;
}

bool CommonServiceList::updateServiceChannelNo(int handle, int& channelNumber) {
    ZidadMutexLock lock(m_mutex);
    TransportStreamAddress address(channelNumber);
    int channelHandle = -1;
    m_channels->generateChannelHandle(address, channelHandle);
    ServiceListEntry* e = findLocked(handle);
    if (e == nullptr || channelHandle == -1) return false;
    const Service& old = e->service;
    e->service = Service(old.rawName(), old.rawProvider(), old.id(), old.handle(), old.logicalChannel(),
                         old.hdSimulcastLogicalChannelLcn(), channelHandle, old.onid(), old.tsid(), old.nid(), old.plpId(),
                         old.nordigSimulcastReplacementSid(), old.country(), old.type(), old.networkType(),
                         static_cast<int>(old.flags()));
    e->notFoundInLastScan = false;
    m_channels->addChannel(channelHandle, address);
    return true;
}

bool CommonServiceList::addDownloadedService(const TransportStreamAddress& address, Service& service,
                                             const UString& networkName) {
    ZidadMutexLock lock(m_mutex);
    int channelHandle = -1;
    m_channels->generateChannelHandle(address, channelHandle);
    markChannelNotFoundLocked(channelHandle);
    generateServiceHandle(service.channelHandle() != Service::NO_HANDLE ? service.channelHandle() : channelHandle, service);
    // No channel handle was left: the service cannot be named.
    if (service.channelHandle() == Service::NO_HANDLE) return false;
    addOrUpdateLocked(service, true, false);
    addChannelLocked(channelHandle, address, networkName);
    return true;
}

// ---- persistence ---------------------------------------------------------------------------

bool CommonServiceList::addServiceStorageAdapter(ServiceStorageAdapter* adapter) {
    if (adapter == nullptr) return false;
    ZidadMutexLock lock(m_mutex);
    if (m_adapters) {
        m_adapters->addAdapter(adapter);
    } else {
        m_adapters.reset(adapter);
    }
    return true;
}

bool CommonServiceList::write(int handle, AnyStreamStorage& storage) const {
    ZidadMutexLock lock(m_mutex);
    const ServiceListEntry* e = findLocked(handle);
    if (e != nullptr) return writeServiceDataLocked(*e, storage);
    // A placeholder keeps the application's record in step; reading drops it (service id 0).
    ServiceListEntry placeholder = {Service(quolt::String(), quolt::String(), 0, handle, -1, -1, -1, 0, 0, 0, 0, 0,
                                            CountryIF::OTHER, 0, NETWORK_TERRESTRIAL, 0),
                                    false, true, false};
    return writeServiceDataLocked(placeholder, storage);
}

bool CommonServiceList::writeServiceData(ServiceListEntry entry, AnyStreamStorage& storage) const {
    ZidadMutexLock lock(m_mutex);
    return writeServiceDataLocked(entry, storage);
}

bool CommonServiceList::writeServiceDataLocked(const ServiceListEntry& entry, AnyStreamStorage& storage) const {
    if (!m_adapters) return false;
    uint8_t type = static_cast<uint8_t>(entry.service.networkType());
    ServiceListEntry copy = entry;
    return sl::writeBytes(storage, &type, 1) && m_adapters->write(copy, storage);
}

bool CommonServiceList::read(int& handle, AnyStreamStorage& storage) {
    ZidadMutexLock lock(m_mutex);
    return readServiceDataLocked(handle, storage);
}

bool CommonServiceList::readServiceData(int& handle, AnyStreamStorage& storage) {
    ZidadMutexLock lock(m_mutex);
    return readServiceDataLocked(handle, storage);
}

bool CommonServiceList::readServiceDataLocked(int& handle, AnyStreamStorage& storage) {
    if (!m_adapters) return false;
    uint8_t type = 0;
    ServiceListEntry entry = {Service(), false, true, false};
    if (!sl::readBytes(storage, &type, 1) || !m_adapters->read(static_cast<NetworkType>(type), entry, storage)) return false;
    const Service& s = entry.service;
    if (s.id() != 0 || s.analogService() || s.fmRadioService()) addOrUpdateLocked(s, true, false);
    handle = s.handle();
    return true;
}

bool CommonServiceList::writeChannel(int channelHandle, AnyStreamStorage& storage) const {
    ZidadMutexLock lock(m_mutex);
    return m_channels->writeChannel(channelHandle, storage);
}

bool CommonServiceList::readChannel(AnyStreamStorage& storage) {
    ZidadMutexLock lock(m_mutex);
    return m_channels->readChannel(storage);
}

bool CommonServiceList::writeNetwork(int channelHandle, AnyStreamStorage& storage) const {
    ZidadMutexLock lock(m_mutex);
    for (const NetworkListEntry& n : m_networks) {
        if (n.channelHandle != channelHandle) continue;
        StoredRecord record(4);
        record.put32(0, static_cast<uint32_t>(channelHandle));
        return record.writeTo(storage) && sl::writeName(n.networkName, storage);
    }
    return true;
}

bool CommonServiceList::readNetwork(AnyStreamStorage& storage) {
    ZidadMutexLock lock(m_mutex);
    StoredRecord record(4);
    UString name;
    if (!record.readFrom(storage) || !sl::readName(name, storage)) return false;
    storeNetworkNameLocked(record.getSigned32(0), name);
    return true;
}
