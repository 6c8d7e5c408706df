/*
 * Turns a service into a fixed-size block of fields followed by two names, and back. writeService
 * and readService share the same offsets and the same order of parts, so a change to one needs the
 * same change in the other. Both stop at the first part that fails.
 */
#include "slx/servicelist/DvbServiceStorageAdapter.h"

#include "slx/servicelist/ServiceListEntry.h"
#include "slx/servicelist/StoredRecord.h"

DvbServiceStorageAdapter::DvbServiceStorageAdapter(NetworkType mask) : ServiceStorageAdapter(mask) {}

bool DvbServiceStorageAdapter::writeService(ServiceListEntry& entry, AnyStreamStorage& storage) const {
    const Service& s = entry.service;
    StoredRecord data(DATA_BYTES);
    data.put32(0, static_cast<uint32_t>(s.channelHandle()));
    data.put32(4, static_cast<uint32_t>(s.handle()));
    data.put16(8, static_cast<uint32_t>(s.logicalChannel()));
    data.put16(10, s.id());
    data.put16(12, static_cast<uint32_t>(s.onid()));
    data.put16(14, static_cast<uint32_t>(s.tsid()));
    data.put16(16, static_cast<uint32_t>(s.nid()));
    data.put16(18, static_cast<uint32_t>(s.plpId()));
    data.put16(20, static_cast<uint32_t>(s.nordigSimulcastReplacementSid()));
    data.put8(22, s.country());
    data.put16(24, static_cast<uint32_t>(s.hdSimulcastLogicalChannelLcn()));
    data.put8(26, s.type());
    // The mask drops bits 6 to 9 and 14 to 15: flags 0xFFFF are stored, and read back, as 0x3C3F.
    data.put16(28, s.flags() & STORED_FLAGS);
    data.put8(30, s.networkType());
    return data.writeTo(storage) && writeName(s.rawName(), storage) && writeName(s.rawProvider(), storage);
}

bool DvbServiceStorageAdapter::readService(ServiceListEntry& entry, AnyStreamStorage& storage) const {
    StoredRecord data(DATA_BYTES);
    quolt::String name;
    quolt::String provider;
    // All three parts are read before the entry is touched, so a failed read leaves the caller's
    // entry as it was.
    if (!data.readFrom(storage) || !readName(name, storage) || !readName(provider, storage)) return false;
    entry.service = Service(name, provider, data.get16(10), data.getSigned32(4), data.getSigned16(8),
                            static_cast<int>(data.get16(24)), data.getSigned32(0), static_cast<int>(data.get16(12)),
                            static_cast<int>(data.get16(14)), static_cast<int>(data.get16(16)),
                            static_cast<int>(data.get16(18)), static_cast<int>(data.get16(20)), data.get8(22),
                            data.get8(26), static_cast<NetworkType>(data.get8(30)), static_cast<int>(data.get16(28)));
    // The record holds none of these marks, so they get fixed values here: a service just read
    // counts as UI-deleted until other code changes that.
    entry.notFoundInLastScan = false;
    entry.uiDeleted = true;
    entry.uiDeletedMark = false;
    return true;
}
