/*
 * Keeps the channels by handle and turns handles into addresses and back, in memory and in the
 * channel stream. generateChannelHandle picks the handle for an address, reusing that of a
 * matching entry, but stores nothing; addChannel stores the address under its handle. What counts
 * as a match is left to the entry's traits. Records read from the stream go through addChannel as
 * well, so the same rules for replacing an entry hold for them.
 */
#include "slx/servicelist/CommonChannelList.h"

#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/AnyChannelEntryTraits.h"
#include "slx/servicelist/ServiceListNames.h"
#include "slx/servicelist/StoredRecord.h"

CommonChannelList::CommonChannelList() : m_generator(FIRST_HANDLE, LAST_HANDLE), m_changed(false) {}

bool CommonChannelList::addChannel(int channelHandle, const TransportStreamAddress& address) {
    // An address that is not valid is left out but still answers true; an entry already held under
    // the handle stays as it is.
    if (!address.isValid()) return true;
    CommonChannelListEntry entry(channelHandle, address);
    CommonChannelListEntry* stored = find(channelHandle);
    if (stored == nullptr) {
        m_entries.push_back(entry);
        // Only a difference that the stored entry's traits count replaces it and marks the list
        // changed. For cable, a frequency 100 off still finds the same handle by address, but the
        // entries no longer match, so the new values take over.
        m_changed = true;
    } else if (!stored->traits().matchEntries(*stored, entry)) {
        *stored = entry;
        m_changed = true;
    }
    return true;
}

int CommonChannelList::generateChannelHandle(const TransportStreamAddress& address, int& handle) {
    for (const CommonChannelListEntry& e : m_entries) {
        if (e.matchAddress(address)) {
            handle = e.channelHandle();
            return handle;
        }
    }
    // The list itself is passed as the usage tracker, so a handle counts as taken only once
    // addChannel has stored an entry for it.
    handle = m_generator.generateHandle(*this);
    return handle;
}

void CommonChannelList::clear() { m_entries.clear(); }

bool CommonChannelList::lookupChannel(int channelHandle, TransportStreamAddress& address) const {
    const CommonChannelListEntry* e = find(channelHandle);
    return e != nullptr && e->buildTransportStreamAddress(address);
}

bool CommonChannelList::lookupChannel(const TransportStreamAddress& address, int& channelHandle) const {
    if (!address.isValid()) return false;
    for (const CommonChannelListEntry& e : m_entries) {
        if (e.matchAddress(address)) {
            channelHandle = e.channelHandle();
            return true;
        }
    }
    return false;
}

bool CommonChannelList::validHandle(int channelHandle) const {
    // Tests the range only; the handle need not have an entry.
    return channelHandle >= FIRST_HANDLE && channelHandle <= LAST_HANDLE;
}

bool CommonChannelList::isHandleInUse(int handle) const { return find(handle) != nullptr; }

CommonChannelListEntry* CommonChannelList::find(int channelHandle) {
    for (CommonChannelListEntry& e : m_entries) {
        if (e.channelHandle() == channelHandle) return &e;
    }
    return nullptr;
}

const CommonChannelListEntry* CommonChannelList::find(int channelHandle) const {
    return const_cast<CommonChannelList*>(this)->find(channelHandle);
}

// ---- the channel stream --------------------------------------------------------------------

namespace {

// The longest address text (with its zero byte) whose record fits a stream piece of 1024 bytes.
enum : unsigned { CHANNEL_DATA_BYTES = 44, MAX_ADDRESS_TEXT = 960 };
const unsigned HORIZONTAL = 0x1, HIERARCHICAL = 0x2, LOW_PRIORITY = 0x4;

// The address a stored channel record names, by its network type; an empty address for a type
// the list does not know.
TransportStreamAddress addressOfRecord(const StoredRecord& r, const quolt::String& ip, unsigned short port) {
    unsigned type = r.get32(32);
    unsigned bits = r.get16(20);
    // Terrestrial and analogue addresses are rebuilt from the channel number at offset 4, not from
    // the frequency at 12; satellite and cable use the frequency.
    switch (type) {
        case NETWORK_DVB_T: case NETWORK_DVB_T2: case NETWORK_TERRESTRIAL: {
            TransportStreamAddress a(r.getSigned32(4), static_cast<ZAZ_Network>(type));
            a.setHierarchy((bits & HIERARCHICAL) != 0);
            a.setLowPriority((bits & LOW_PRIORITY) != 0);
            a.setPlpId(r.get16(42));
            return a;
        }
        case NETWORK_DVB_S: case NETWORK_DVB_S2: case NETWORK_SATELLITE:
            return TransportStreamAddress(r.get32(12), (bits & HORIZONTAL) != 0, r.get32(16), r.getSigned32(8),
                                          static_cast<ZAZ_CodeRate>(r.get32(24)), static_cast<ZAZ_Constellation>(r.get32(28)),
                                          static_cast<ZAZ_Network>(type));
        case NETWORK_DVB_C:
            return TransportStreamAddress(r.get32(12), r.get32(16), r.get32(36), static_cast<ModulationType>(r.get8(40)));
        case NETWORK_ANALOGUE:
            return TransportStreamAddress(r.getSigned32(4), ANALOG_TV_SYSTEM_DEFAULT);
        case NETWORK_IP:
            return TransportStreamAddress(ip, port);
        default:
            return TransportStreamAddress();
    }
}

}  // namespace

bool CommonChannelList::writeChannel(int channelHandle, AnyStreamStorage& storage) const {
    const CommonChannelListEntry* e = find(channelHandle);
    if (e == nullptr) return true;
    StoredRecord r(CHANNEL_DATA_BYTES + 4);
    r.put32(0, static_cast<uint32_t>(e->channelHandle()));
    r.put32(4, static_cast<uint32_t>(e->channelNumber()));
    r.put32(8, static_cast<uint32_t>(e->lnbConfigId()));
    r.put32(12, e->frequency());
    r.put32(16, e->symbolRate());
    // One field holds three flags: horizontal and low priority together give 0x1 + 0x4 = 0x5.
    r.put16(20, (e->polarisationHorizontal() ? HORIZONTAL : 0) | (e->hierarchical() ? HIERARCHICAL : 0) |
                    (e->lowPriority() ? LOW_PRIORITY : 0));
    r.put32(24, e->codeRate());
    r.put32(28, e->constellation());
    r.put32(32, e->networkType());
    r.put32(36, e->bandwidth());
    r.put8(40, e->modulation());
    r.put16(42, static_cast<uint32_t>(e->plpId()));
    const quolt::String& ip = e->ipAddress();
    // Checked before anything is written, so a text that is too long leaves no partial record. The
    // stored length includes the zero byte: no text is stored as 1, 8 characters as 9.
    if (ip.length() + 1 > MAX_ADDRESS_TEXT) return false;
    r.put32(CHANNEL_DATA_BYTES, ip.length() + 1);
    if (!r.writeTo(storage)) return false;
    // With no text the port is left out too; readChannel, seeing a length of 1, reads neither.
    if (ip.length() == 0) return true;
    StoredRecord port(2);
    port.put16(0, e->port());
    return sl::writeBytes(storage, ip.charArray(), ip.length() + 1) && port.writeTo(storage);
}

bool CommonChannelList::readChannel(AnyStreamStorage& storage) {
    StoredRecord r(CHANNEL_DATA_BYTES + 4);
    if (!r.readFrom(storage)) return false;
    int k = r.getSigned32(CHANNEL_DATA_BYTES);
    quolt::String ip;
    unsigned short portNumber = 0;
    if (k > 1) {
        // No record with a longer text is ever written: a larger k is damage.
        if (k > static_cast<int>(MAX_ADDRESS_TEXT)) return false;
        // One byte more than the longest text, so the zero put at text[k] fits even for k = 960.
        char text[MAX_ADDRESS_TEXT + 1];
        StoredRecord port(2);
        if (!sl::readBytes(storage, text, static_cast<uint32_t>(k)) || !port.readFrom(storage)) return false;
        text[k] = '\0';
        ip = quolt::String(text);  // up to the first zero byte
        portNumber = static_cast<unsigned short>(port.get16(0));
    }
    // The result is not used: a record whose address addChannel leaves out still counts as read.
    addChannel(r.getSigned32(0), addressOfRecord(r, ip, portNumber));
    return true;
}
