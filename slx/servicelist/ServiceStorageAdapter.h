// ServiceStorageAdapter: turns one stored service into bytes of the service stream and back. Each
// adapter serves the network types of its mask; adapters form a chain, each owning the next. A
// service is written by the first adapter of the chain whose mask shares a bit with its network
// type and that succeeds, and read the same way by the network type byte that leads its record.
// The service list owns the first adapter.
#ifndef SLX_SERVICESTORAGEADAPTER_H
#define SLX_SERVICESTORAGEADAPTER_H

#include "slx/core/TunerTypes.h"

class AnyStreamStorage;
struct ServiceListEntry;
namespace quolt {
class String;
}

class ServiceStorageAdapter {
public:
    // Raw names keep at most 31 bytes; a longer one is cut to its first 31.
    enum { MAX_NAME_BYTES = 31 };

    explicit ServiceStorageAdapter(NetworkType mask);
    // Deletes the rest of the chain.
    virtual ~ServiceStorageAdapter();

    // The service record after its network type byte; reading fills the entry with the marks of
    // a service just read (not found false, UI deleted true, mark false).
    virtual bool readService(ServiceListEntry& entry, AnyStreamStorage& storage) const = 0;
    virtual bool writeService(ServiceListEntry& entry, AnyStreamStorage& storage) const = 0;

    // Appends the adapter (owned from now on) at the end of the chain; null is ignored.
    void addAdapter(ServiceStorageAdapter* adapter);
    // Each adapter of the chain that serves the type reads in turn; the first success ends it.
    bool read(NetworkType type, ServiceListEntry& entry, AnyStreamStorage& storage) const;
    // The same for writing, by the entry's network type.
    bool write(ServiceListEntry& entry, AnyStreamStorage& storage) const;
    // A raw name as a length byte (0 to 31) and its bytes.
    bool writeName(const quolt::String& name, AnyStreamStorage& storage) const;
    // False for a length byte of 32 or more, or fewer bytes than announced.
    bool readName(quolt::String& name, AnyStreamStorage& storage) const;

    NetworkType mask() const { return m_mask; }

private:
    ServiceStorageAdapter(const ServiceStorageAdapter&) = delete;
    ServiceStorageAdapter& operator=(const ServiceStorageAdapter&) = delete;

    bool serves(unsigned type) const { return (m_mask & type) != 0; }

    NetworkType m_mask;
    ServiceStorageAdapter* m_next;  // owned
};

#endif
