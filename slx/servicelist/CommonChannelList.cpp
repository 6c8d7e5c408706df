#include "slx/servicelist/CommonChannelList.h"

#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/AnyChannelEntryTraits.h"

CommonChannelList::CommonChannelList() : m_generator(FIRST_HANDLE, LAST_HANDLE), m_changed(false) {}

bool CommonChannelList::addChannel(int channelHandle, const TransportStreamAddress& address) {
    if (!address.isValid()) return true;
    CommonChannelListEntry entry(channelHandle, address);
    CommonChannelListEntry* stored = find(channelHandle);
    if (stored == nullptr) {
        m_entries.push_back(entry);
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
