/*
 * Keeps the application's records in m_services and their order in m_view, an array of indices
 * into it, so that sorting moves indices and not records. Calls that name a view position go
 * through at(); appending and removing keep the two arrays equally long and notify the control
 * task. Scan events gather handles per channel in m_scannedChannels, and updateFromLastScan merges
 * them once m_scanInProgress is down. write and read move one record at a time through
 * m_userDataBuffer, whose size is fixed by initialise, so initialise has to come first.
 */
#include "slx/servicelist/IVRALegacyServiceList.h"

#include "profile/nvds/AnyStreamStorage.h"
#include "slx/servicelist/AnyScanPublisher.h"
#include "slx/servicelist/AnyServiceComparer.h"
#include "slx/servicelist/AnyServiceListControl.h"
#include "slx/servicelist/AnyServiceListControlTask.h"
#include "slx/servicelist/AnyServiceUserDataFactory.h"
#include "slx/servicelist/ChannelServices.h"
#include "slx/servicelist/ServiceListMessage.h"
#include "slx/servicelist/ServiceListNames.h"
#include "slx/servicelist/StoredRecord.h"
#include "utilities/QuoltTracer.h"
#include "utilities/UTF8.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

QuoltTracer s_tracer("slx/servicelist", false);

// Three four-byte numbers and the name's length byte: 4 + 4 + 4 + 1 = 13. write leaves the
// thirteenth byte to writeName, while read takes it together with the numbers.
enum : unsigned { FIXED_BYTES = 13 };

bool isTerrestrial(unsigned type) { return (type & NETWORK_TERRESTRIAL) != 0; }

// Whether a scanned channel covers a service's multiplex: the same address, or a terrestrial
// channel of the same number that is not hierarchical.
bool covers(const TransportStreamAddress& channel, const TransportStreamAddress& service) {
    if (channel == service) return true;
    return isTerrestrial(channel.getNetworkType()) && isTerrestrial(service.getNetworkType()) &&
           channel.channelNumber() == service.channelNumber() && service.isValid() && !channel.isHierarchical();
}

}  // namespace

IVRALegacyServiceList::IVRALegacyServiceList(AnyServiceListControl& control, AnyServiceUserDataFactory& userDataFactory)
    : m_scanInProgress(false),
      m_changed(false),
      m_registered(false),
      m_userDataId(0),
      m_userDataSize(0),
      m_control(control),
      m_userDataFactory(userDataFactory) {}

IVRALegacyServiceList::~IVRALegacyServiceList() {
    // The flag is raised at the end of initialise, so a list whose initialise failed does not
    // deregister a listener that was never registered.
    if (m_registered) m_control.getScanPublisher().deregisterListener(this);
}

bool IVRALegacyServiceList::initialise(const IVRAServiceUserDataInfo* info) {
    if (info != nullptr) {
        if (info->id > MAX_USER_DATA_ID || info->size < 0) return false;
        m_userDataId = info->id;
        m_userDataSize = info->size;
    }
    if (m_userDataSize != 0) {
        m_userDataBuffer.reset(new (std::nothrow) unsigned char[static_cast<unsigned>(m_userDataSize)]);
        if (!m_userDataBuffer) return false;
    }
    // Registration follows the steps that can fail, so a false return leaves the publisher with no
    // pointer to this list.
    m_control.getScanPublisher().registerListener(this);
    m_registered = true;
    return true;
}

// ---- records and the view ------------------------------------------------------------------

ServiceDetails* IVRALegacyServiceList::at(int position) {
    // A position indexes m_view first, and the entry there indexes m_services: with m_view = {2,
    // 0, 1}, position 0 is record 2. The pointer leads into m_services, so it is for use before
    // the next append or removal.
    if (position < 0 || position >= static_cast<int>(m_view.size())) return nullptr;
    return &m_services[static_cast<unsigned>(m_view[static_cast<unsigned>(position)])];
}

const ServiceDetails* IVRALegacyServiceList::at(int position) const {
    return const_cast<IVRALegacyServiceList*>(this)->at(position);
}

void IVRALegacyServiceList::renumber() {
    // Brings the position kept in each record back in line with its place in m_view, which removal
    // and sorting shift.
    for (unsigned p = 0; p < m_view.size(); ++p) m_services[static_cast<unsigned>(m_view[p])].position = static_cast<int>(p);
}

void IVRALegacyServiceList::tellDeleted(int handle, bool deleted) {
    AnyServiceListControlTask* task = m_control.controlTask();
    if (task != nullptr) task->markServiceUIDeletedState(handle, deleted, false, true);
}

int IVRALegacyServiceList::handle(int position) const {
    const ServiceDetails* d = at(position);
    return d != nullptr ? d->handle : -1;
}

int IVRALegacyServiceList::rsn(int position) const {
    const ServiceDetails* d = at(position);
    return d != nullptr ? d->rsn : -1;
}

void IVRALegacyServiceList::setRsn(int position, int rsn) {
    ServiceDetails* d = at(position);
    if (d == nullptr || d->rsn == rsn) return;
    d->rsn = rsn;
    m_changed = true;
}

bool IVRALegacyServiceList::visible(int position) const {
    const ServiceDetails* d = at(position);
    return d != nullptr && (d->flags & ServiceDetails::VISIBLE) != 0;
}

void IVRALegacyServiceList::setVisible(int position, bool visible) {
    ServiceDetails* d = at(position);
    if (d == nullptr) return;
    d->flags = visible ? d->flags | ServiceDetails::VISIBLE : d->flags & ~ServiceDetails::VISIBLE;
}

UString IVRALegacyServiceList::name(int position) const {
    const ServiceDetails* d = at(position);
    return d != nullptr ? d->name : UString();
}

void IVRALegacyServiceList::rename(int position, const UString& name) {
    ServiceDetails* d = at(position);
    if (d == nullptr || d->name == name) return;
    d->name = name;
    m_changed = true;
}

CountedPointerOfIVRAServiceUserData IVRALegacyServiceList::getUserData(int position) const {
    const ServiceDetails* d = at(position);
    return d != nullptr ? d->userData : CountedPointerOfIVRAServiceUserData();
}

void IVRALegacyServiceList::setUserData(int position, int from) {
    ServiceDetails* d = at(position);
    const ServiceDetails* source = at(from);
    // The pointer is assigned, so both records then share one user data block, and a change made
    // through one shows in the other.
    if (d != nullptr && source != nullptr) d->userData = source->userData;
}

int IVRALegacyServiceList::findHandle(int handle) const {
    for (unsigned p = 0; p < m_view.size(); ++p) {
        if (m_services[static_cast<unsigned>(m_view[p])].handle == handle) return static_cast<int>(p);
    }
    return -1;
}

// Gives the first match in view order. Fresh records carry RSN -1, so a search for -1 finds the
// first of those; a result of -1 means no match.
int IVRALegacyServiceList::findFromRsn(int rsn) const {
    for (unsigned p = 0; p < m_view.size(); ++p) {
        if (m_services[static_cast<unsigned>(m_view[p])].rsn == rsn) return static_cast<int>(p);
    }
    return -1;
}

void IVRALegacyServiceList::setFineTuneOffset(int position, int offset) {
    ServiceDetails* d = at(position);
    if (d == nullptr) return;
    d->fineTuneOffset = offset;
    m_changed = true;
}

bool IVRALegacyServiceList::getFineTuneOffset(int position, int& offset) {
    const ServiceDetails* d = at(position);
    if (d == nullptr) return false;
    offset = d->fineTuneOffset;
    return true;
}

void IVRALegacyServiceList::setHdSimulcastReplacedService(int position, bool replaced) {
    ServiceDetails* d = at(position);
    if (d == nullptr) return;
    d->flags = replaced ? d->flags | ServiceDetails::HD_SIMULCAST_REPLACED : d->flags & ~ServiceDetails::HD_SIMULCAST_REPLACED;
}

bool IVRALegacyServiceList::isHdSimulcastReplacedService(int position) const {
    const ServiceDetails* d = at(position);
    return d != nullptr && (d->flags & ServiceDetails::HD_SIMULCAST_REPLACED) != 0;
}

// Identifier 2 gives 2 x 65536 + 35 = 131107. The limit of 65535 in initialise keeps the product
// within 32 bits.
unsigned IVRALegacyServiceList::version() const { return static_cast<unsigned>(m_userDataId) * 65536u + VERSION_MINOR; }

void IVRALegacyServiceList::pushBackService(int handle) {
    UString name;
    bool visible = false;
    if (!m_control.queryServiceName(handle, name) || !m_control.queryServiceVisible(handle, visible)) return;
    ServiceDetails d = {handle, -1, name, CountedPointerOfIVRAServiceUserData(m_userDataFactory.createUserData(handle)),
                        static_cast<int>(m_view.size()), visible ? ServiceDetails::VISIBLE : 0, 0};
    pushBackService(d);
}

void IVRALegacyServiceList::pushBackService(const ServiceDetails& details) {
    m_changed = true;
    // The record goes in first so that its index, the new size less one, can end the view. This
    // keeps one view entry per record, which lets size() count records and still bound the view
    // positions.
    m_services.push_back(details);
    m_view.push_back(static_cast<int>(m_services.size() - 1));
    tellDeleted(details.handle, false);
}

void IVRALegacyServiceList::removeActualIndex(int index) {
    if (index < 0 || index >= size()) return;
    // The notice reads the handle from the record, so it has to come before the erase.
    tellDeleted(m_services[static_cast<unsigned>(index)].handle, true);
    m_changed = true;
    m_services.erase(m_services.begin() + index);
    // Walking backwards means an erase shifts only entries already handled. Removing record 0 from
    // m_view = {2, 0, 1}: the 1 becomes 0, the entry for record 0 goes, the 2 becomes 1, which
    // leaves {1, 0} for the two remaining records.
    for (unsigned p = m_view.size(); p > 0; --p) {
        int& v = m_view[p - 1];
        if (v == index) {
            m_view.erase(m_view.begin() + (p - 1));
        } else if (v > index) {
            --v;
        }
    }
    renumber();
}

void IVRALegacyServiceList::removeIndex(int position) {
    if (position < 0 || position >= static_cast<int>(m_view.size())) return;
    // View position and record index differ once the view has been sorted, hence the translation.
    removeActualIndex(m_view[static_cast<unsigned>(position)]);
}

void IVRALegacyServiceList::clearView() {
    m_changed = !m_services.empty();
    m_services.clear();
    m_view.clear();
    AnyServiceListControlTask* task = m_control.controlTask();
    if (task != nullptr) task->markServiceUIDeletedState(0, true, true, true);
}

bool IVRALegacyServiceList::swap(int a, int b) {
    ServiceDetails* x = at(a);
    ServiceDetails* y = at(b);
    if (x == nullptr || y == nullptr) return false;
    // The contents change places while m_view stays as it is, so each slot must get its own
    // position back: for positions 0 and 3, the record moved into the first slot takes 0 and the
    // other takes 3.
    ServiceDetails keep = *x;
    *x = *y;
    x->position = keep.position;
    int yPosition = y->position;
    *y = keep;
    y->position = yPosition;
    return true;
}

void IVRALegacyServiceList::sort(AnyServiceComparer& comparer) {
    // The comparer is given view positions, so m_view must stay intact until the sort has ended;
    // the new order is worked out apart and applied afterwards. With m_view = {1, 0, 2} and a
    // sorted order of {2, 0, 1}, the new view is {2, 1, 0}.
    std::vector<int> order(m_view.size());
    for (unsigned p = 0; p < order.size(); ++p) order[p] = static_cast<int>(p);
    // A heap sort over positions of the view as it stood: equal services need not keep their order.
    auto before = [&comparer](int a, int b) { return comparer.less(a, b); };
    std::make_heap(order.begin(), order.end(), before);
    std::sort_heap(order.begin(), order.end(), before);
    ArrayOfInt sorted;
    for (int p : order) sorted.push_back(m_view[static_cast<unsigned>(p)]);
    m_view.swap(sorted);
    renumber();
}

// ---- scans ---------------------------------------------------------------------------------

void IVRALegacyServiceList::forgetChannels() { m_scannedChannels.clear(); }

void IVRALegacyServiceList::scanChannelStarted(const RFChannelDetails&) {
    // The flag is raised by the first finished channel, not here. Until then a start clears the
    // previous result; later starts keep what the running scan has gathered.
    if (!m_scanInProgress) forgetChannels();
}

void IVRALegacyServiceList::scanChannelFinished(const ChannelServices& services, bool keepAll) {
    if (!m_scanInProgress) forgetChannels();
    m_scanInProgress = true;
    ScannedChannel channel;
    AnyServiceListControlTask* task = m_control.controlTask();
    if (task != nullptr) task->setAddressFromRFChannelDetails(services.channelDetails(), channel.address);
    for (int i = 0; i < services.numberOfServices(); ++i) channel.handles.push_back(services.handle(i));

    // The type is simplified in a copy, so the stored address keeps its exact type for covers. A
    // DVB-T channel followed by a DVB-T2 one compares equal, as both become terrestrial.
    NetworkType type = channel.address.getNetworkType();
    simplifyNetworkType(type);
    bool agrees = true;
    if (!m_scannedChannels.empty()) {
        NetworkType last = m_scannedChannels.back().address.getNetworkType();
        simplifyNetworkType(last);
        agrees = last == type;
    }
    // Without keepAll a channel must match the last one kept. On a mismatch an analogue channel
    // displaces everything gathered so far, while a channel of another type is dropped.
    if (agrees || keepAll) {
        m_scannedChannels.push_back(channel);
    } else if (type == NETWORK_ANALOGUE) {
        forgetChannels();
        m_scannedChannels.push_back(channel);
    }
}

// The channels gathered so far stay, so a merge can still use them; scanFailed discards them.
void IVRALegacyServiceList::scanAborted() { m_scanInProgress = false; }

void IVRALegacyServiceList::scanFinished() {
    // The flag is still down when no channel finished in this scan, and channels left from an
    // earlier one must not pass for its result.
    if (!m_scanInProgress) forgetChannels();
    AnyServiceListControlTask* task = m_control.controlTask();
    if (task != nullptr && task->isNITServiceUpdateRequired()) {
        ServiceListMessage* message =
            new ServiceListMessage(CountedPointerOfSolvaneServices(), TransportStreamAddress(), UString(), 0,
                                   ServiceListMessage::APPLICATION_LIST_SCAN_FINISHED, false, false);
        if (!task->postMessage(message)) delete message;
    }
    m_scanInProgress = false;
}

void IVRALegacyServiceList::scanFailed() {
    forgetChannels();
    m_scanInProgress = false;
}

void IVRALegacyServiceList::clearLastScanInfo() {
    forgetChannels();
    m_scanInProgress = false;
}

bool IVRALegacyServiceList::anyServicesFoundFromLastScan() {
    for (const ScannedChannel& c : m_scannedChannels) {
        if (!c.handles.empty()) return true;
    }
    return false;
}

void IVRALegacyServiceList::updateFromLastScan(const IVRAServiceListUpdateOptions& options) {
    // During a scan the channel list is still growing, so the request is ignored.
    if (m_scanInProgress) return;
    updateServiceList(options, m_services, m_scannedChannels);
}

void IVRALegacyServiceList::updateServiceList(const IVRAServiceListUpdateOptions& options, ArrayOfServiceDetails& services,
                                              ArrayOfScannedChannel& channels) {
    auto record = [&options](int kind, int removed, int added) {
        if (options.changes == nullptr) return;
        IVRAServiceListChange change = {kind, removed, added};
        options.changes->push_back(change);
    };
    // Only the records present when the merge began are visited; a removal moves the next one
    // into the same index.
    unsigned remaining = services.size();
    unsigned i = 0;
    // With records A, B, C and B refreshed at i = 1, the array becomes A, C, B and remaining drops
    // to 2. C is visited next at i = 1, and the loop ends before the new B.
    while (i < remaining && i < services.size()) {
        const int h = services[i].handle;
        TransportStreamAddress address;
        // Without an address the service cannot be matched to a channel, so its record is kept.
        if (!m_control.queryServiceTransportStreamAddress(h, address)) {
            ++i;
            continue;
        }
        ScannedChannel* covering = nullptr;
        for (ScannedChannel& c : channels) {
            if (covers(c.address, address)) {
                covering = &c;
                break;
            }
        }
        bool removed = false;
        if (covering != nullptr) {
            int* found = nullptr;
            for (int& k : covering->handles) {
                if (k == h) {
                    found = &k;
                    break;
                }
            }
            // Overwriting the handle with -1 marks it as already listed, so the addNew pass skips
            // it and does not append a second record.
            if (found != nullptr) {
                *found = -1;
                if (options.refreshFound) {
                    // Removal comes before the append so that the last notice to the control task
                    // says the handle is present. The fresh record does not carry over the old RSN
                    // or fine-tune offset.
                    removeActualIndex(static_cast<int>(i));
                    pushBackService(h);
                    removed = true;
                }
            } else if (options.removeMissing) {
                removeActualIndex(static_cast<int>(i));
                removed = true;
                if (options.reportRemoved) record(IVRAServiceListChange::REMOVED, h, -1);
            }
        } else if (options.removeUnscannedCable && address.getNetworkType() == NETWORK_DVB_C) {
            // This removal is recorded whether or not reportRemoved is set.
            removeActualIndex(static_cast<int>(i));
            removed = true;
            record(IVRAServiceListChange::REMOVED, h, -1);
        } else if (address.getNetworkType() == NETWORK_IP && !channels.empty() &&
                   channels[0].address.getNetworkType() == NETWORK_IP) {
            // When the first scanned channel is an IP one, IP services that no channel covers go
            // whatever the options say, and no change record is made.
            removeActualIndex(static_cast<int>(i));
            removed = true;
        }
        if (removed) {
            --remaining;
        } else {
            ++i;
        }
    }
    if (!options.addNew) return;
    for (ScannedChannel& c : channels) {
        for (int h : c.handles) {
            if (h == -1) continue;
            pushBackService(h);
            if (options.removeUnscannedCable || options.reportRemoved) record(IVRAServiceListChange::ADDED, -1, h);
        }
    }
}

// ---- regions and types ---------------------------------------------------------------------

bool IVRALegacyServiceList::buildTargetRegionList(ArrayOfTargetRegion& regions) const {
    // Appends to what the caller passes in and compares against that too, so a region already
    // there is not added again. A service whose query fails is skipped and the result is still
    // true.
    for (int p = 0; p < size(); ++p) {
        ArrayOfTargetRegion own;
        if (!m_control.queryServiceTargetRegions(handle(p), own)) continue;
        for (const TargetRegion& r : own) {
            bool known = false;
            for (const TargetRegion& k : regions) known = known || k == r;
            if (!known) regions.push_back(r);
        }
    }
    return true;
}

// The results 0, 1 and 2 are themselves left alone, so a second call has no further effect: 22
// becomes 1, and 1 stays 1.
void IVRALegacyServiceList::simplifyServiceType(ServiceType& type) {
    switch (type) {
        case 17: case 22: case 25: case 211: case 255: type = 1; break;
        case 10: case 130: type = 2; break;
        case 0: case 1: case 2: case 3: case 12: case 129: break;
        default: type = 0; break;
    }
}

void IVRALegacyServiceList::simplifyNetworkType(NetworkType& type) {
    if (type == NETWORK_DVB_T || type == NETWORK_DVB_T2) type = NETWORK_TERRESTRIAL;
    if (type == NETWORK_DVB_S || type == NETWORK_DVB_S2) type = NETWORK_SATELLITE;
}

// ---- the stored record ---------------------------------------------------------------------

bool IVRALegacyServiceList::writeName(const UString& name, AnyStreamStorage& storage) const {
    unsigned char field[1 + NAME_BYTES];
    memset(field, 0, sizeof field);
    // The byte holds the size of the field, not the length of the name; zero padding shows where a
    // shorter name ends.
    field[0] = NAME_BYTES;
    const unsigned most = NAME_BYTES;
    unsigned length = name.byteLength() < most ? name.byteLength() : most;
    // For 31 one-byte characters followed by a two-byte one, a cut at 32 would split the last
    // character; the length falls back to 31 and the final byte stays zero.
    length = UTF8::whole_chars_length(name.charArray(), length);
    memcpy(field + 1, name.charArray(), length);
    return sl::writeBytes(storage, field, sizeof field);
}

bool IVRALegacyServiceList::write(int position, AnyStreamStorage& storage) const {
    const ServiceDetails* d = at(position);
    if (d == nullptr) return false;
    // These 12 bytes and the 33 from writeName make 45 before the user data, so a user data size
    // of 8 gives records of 53 bytes.
    StoredRecord fixed(FIXED_BYTES - 1);
    fixed.put32(0, static_cast<uint32_t>(d->rsn));
    fixed.put32(4, static_cast<uint32_t>(d->flags & ServiceDetails::STORED_FLAGS));
    fixed.put32(8, static_cast<uint32_t>(d->fineTuneOffset));
    if (!fixed.writeTo(storage) || !writeName(d->name, storage)) return false;
    const unsigned size = static_cast<unsigned>(m_userDataSize);
    if (d->userData.isNull()) {
        // Zero bytes stand in for the missing user data, so that every record has the length a
        // reader takes.
        if (!m_userDataBuffer) return true;
        memset(m_userDataBuffer.get(), 0, size);
        return sl::writeBytes(storage, m_userDataBuffer.get(), size);
    }
    // The user data fills the buffer before its bytes go out. A negative result comes after the
    // first 45 bytes have been written, so the caller must treat false as a partial record.
    if (!m_userDataBuffer || d->userData->write(m_userDataBuffer.get(), size) < 0) return false;
    return sl::writeBytes(storage, m_userDataBuffer.get(), size);
}

bool IVRALegacyServiceList::read(int handle, AnyStreamStorage& storage) {
    if (!m_userDataBuffer) return false;
    StoredRecord fixed(FIXED_BYTES);
    if (!fixed.readFrom(storage)) return false;
    const unsigned most = MAX_NAME_READ;
    // Caps the count at what the array holds besides its terminator: a stored 32 is used as it is,
    // a stored 200 becomes 33.
    unsigned nameBytes = fixed.get8(12) < most ? fixed.get8(12) : most;
    char name[MAX_NAME_READ + 1];
    if (!sl::readBytes(storage, name, nameBytes)) return false;
    name[nameBytes] = '\0';
    CountedPointerOfIVRAServiceUserData userData(m_userDataFactory.createUserData(handle));
    if (userData.isNull()) return false;
    const unsigned size = static_cast<unsigned>(m_userDataSize);
    if (!sl::readBytes(storage, m_userDataBuffer.get(), size) || userData->read(m_userDataBuffer.get(), size) < 0) return false;
    ServiceDetails d = {handle,
                        fixed.getSigned32(0),
                        UString(name),
                        userData,
                        static_cast<int>(m_view.size()),
                        static_cast<int>(fixed.get32(4)) & ServiceDetails::STORED_FLAGS,
                        fixed.getSigned32(8)};
    // The append waits until all parts have been read, so a failure part way leaves the list as it
    // was. It also raises m_changed, just as a newly found service does.
    pushBackService(d);
    return true;
}
