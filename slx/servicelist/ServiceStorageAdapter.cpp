/*
 * Walks a singly linked chain of adapters starting at the object called, so a call on the first
 * one can reach them all, while a call on a later one skips those before it.
 */
#include "slx/servicelist/ServiceStorageAdapter.h"

#include "slx/servicelist/ServiceListEntry.h"
#include "slx/servicelist/ServiceListNames.h"

ServiceStorageAdapter::ServiceStorageAdapter(NetworkType mask) : m_mask(mask), m_next(nullptr) {}

// Each deletion runs the next adapter's destructor in turn, so adapters must be allocated with new
// and belong to one chain only.
ServiceStorageAdapter::~ServiceStorageAdapter() { delete m_next; }

void ServiceStorageAdapter::addAdapter(ServiceStorageAdapter* adapter) {
    if (adapter == nullptr) return;
    ServiceStorageAdapter* last = this;
    while (last->m_next != nullptr) last = last->m_next;
    // The adapter must not be in this chain yet, or the link would close a loop.
    last->m_next = adapter;
}

bool ServiceStorageAdapter::read(NetworkType type, ServiceListEntry& entry, AnyStreamStorage& storage) const {
    for (const ServiceStorageAdapter* a = this; a != nullptr; a = a->m_next) {
        // One shared bit is enough: a mask of 17 serves types 1, 16 and 17, but not 4.
        if (a->serves(type) && a->readService(entry, storage)) return true;
    }
    return false;
}

bool ServiceStorageAdapter::write(ServiceListEntry& entry, AnyStreamStorage& storage) const {
    for (const ServiceStorageAdapter* a = this; a != nullptr; a = a->m_next) {
        if (a->serves(entry.service.networkType()) && a->writeService(entry, storage)) return true;
    }
    return false;
}

bool ServiceStorageAdapter::writeName(const quolt::String& name, AnyStreamStorage& storage) const {
    return sl::writeName(reinterpret_cast<const uint8_t*>(name.charArray()), name.length(), MAX_NAME_BYTES, storage);
}

bool ServiceStorageAdapter::readName(quolt::String& name, AnyStreamStorage& storage) const {
    return sl::readName(name, MAX_NAME_BYTES, storage);
}
