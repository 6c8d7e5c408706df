// ServiceList: the receiver's single store of services, of the channels (multiplexes) that carry
// them and of the network name announced on each channel. Any part of the middleware reads a
// service here by handle or by DVB identifiers; scans write into it through the service finder
// observer face.
//
// Lookups copy out what they find. Where a lookup takes includeDeleted, false passes over the
// services the user removed from the application's view (UI deleted). In a DIRU_DVBService query
// a field of -1 matches anything; in the (onid, service id) forms network id and transport stream
// id are wildcards. The lookups that take a tuner pick, of several matching services, the one on
// the best-received multiplex (PreferredChannelTracker).
//
// Any thread may call the list; every operation takes the list's one mutex for its whole run
// unless said otherwise, and never twice. Iterators take it only to copy the entry they read.
//
// Persistence: write and read move one service record (its network type byte, then what the
// storage adapter chain makes of it), writeChannel and readChannel one channel record,
// writeNetwork and readNetwork one network name record of the stored lists (see
// ServiceListSerialiser, ChannelListSerialiser, NetworkListSerialiser).
#ifndef SLX_SERVICELIST_H
#define SLX_SERVICELIST_H

#include "slx/acquisition/AnyChannelLookup.h"
#include "slx/servicelist/AnyServiceFinderObserver.h"
#include "slx/servicelist/AnyServiceLookupProvider.h"
#include "slx/servicelist/Service.h"
#include "slx/servicelist/ServiceListConstIterator.h"
#include "utilities/BasicArrays.h"

class AnyStreamStorage;
class AnyTuner;
struct ServiceListEntry;
class TransportStreamAddress;
class UString;

class ServiceList : public AnyServiceFinderObserver, public AnyServiceLookupProvider, public AnyChannelLookup {
public:
    // Adds the service under its own handle, or updates the stored one of that handle.
    virtual bool addService(const Service& service) = 0;
    // Iterators at the first entry and past the last.
    virtual ServiceListConstIterator begin() const = 0;
    virtual ServiceListConstIterator end() const = 0;

    virtual bool serviceExists(int handle) const = 0;
    virtual bool serviceExists(unsigned onid, unsigned serviceId, bool includeDeleted) const = 0;
    bool lookupServiceInformation(int handle, DIRU_DVBService& out) const override = 0;
    // The address of the channel that carries the service.
    virtual bool lookup(int handle, TransportStreamAddress& address) const = 0;
    // Appends the handles of the matching services in list order; whether handles holds any.
    virtual bool lookup(const DIRU_DVBService& query, ArrayOfInt& handles, bool includeDeleted) const = 0;
    virtual bool lookup(unsigned onid, unsigned serviceId, ArrayOfInt& handles, bool includeDeleted) const = 0;
    // The matching service on the multiplex the tracker prefers; false (handle untouched) when
    // no matching service's channel is known.
    virtual bool lookup(const AnyTuner& tuner, const DIRU_DVBService& query, int& handle, bool includeDeleted,
                        bool preferCurrent) const = 0;
    virtual bool lookup(const AnyTuner& tuner, unsigned onid, unsigned serviceId, int& handle, bool includeDeleted,
                        bool preferCurrent) const = 0;
    // The same over the services of a logical channel number, preferring the tuner's multiplex; a
    // negative number finds nothing.
    virtual bool lookupByLcn(const AnyTuner& tuner, int lcn, int& handle, bool includeDeleted) const = 0;
    virtual bool lookupService(int handle, Service& out) const = 0;
    // Replaces the stored record of the handle by a copy of the service, every field; the marks
    // and the changed flag stay. False when the handle names no service.
    virtual bool updateService(int handle, Service& service) = 0;
    virtual bool lookupNetworkName(int channelHandle, UString& out) const = 0;

    virtual bool channelExists(int channelHandle) const = 0;
    virtual bool channelExists(unsigned onid, unsigned tsid, bool includeDeleted) const = 0;
    virtual bool channelValid(int channelHandle) const = 0;
    virtual bool lookupChannel(int channelHandle, TransportStreamAddress& address) const = 0;
    bool lookupChannel(const TransportStreamAddress& address, int& channelHandle) const override = 0;
    // The ids of the service nearest the end of the list that the channel carries.
    bool lookupChannel(int channelHandle, unsigned& nid, unsigned& onid, unsigned& tsid) const override = 0;
    // Appends, without repeats, the channels of the services with these ids.
    virtual bool lookupChannel(unsigned onid, unsigned tsid, ArrayOfInt& channelHandles, bool includeDeleted) const = 0;
    // Of those, the channel the tracker prefers (without current-multiplex preference).
    virtual bool lookupChannel(const AnyTuner& tuner, unsigned onid, unsigned tsid, int& channelHandle,
                               bool includeDeleted) const = 0;

    // Kept for callers of the old persistence path: succeed and do nothing.
    virtual bool saveToNVStorage() = 0;
    virtual bool readFromNVStorage() = 0;

    // Removes the service; false when absent. The changed flag stays.
    virtual bool remove(int handle) = 0;
    // Empties services, channels and network names; changed when there was a service.
    virtual void clear() = 0;
    // Removes every service that is both not found in the last scan and UI deleted.
    virtual void purgeList() = 0;
    // Sets or clears the CI+ protected flag of the stored record; false when absent.
    virtual bool updateServiceCiPlusStatus(int handle, bool ciPlusProtected) = 0;
    // Moves the service to the terrestrial channel of that number; false when absent.
    virtual bool updateServiceChannelNo(int handle, int& channelNumber) = 0;
    // One service learnt outside a scan, on the multiplex of the address.
    virtual bool addDownloadedService(const TransportStreamAddress& address, Service& service,
                                      const UString& networkName) = 0;

    // Writes (deleted, mark when deleted) into the service's entry, or into every entry when all.
    virtual void markServiceUIDeletedState(int handle, bool deleted, bool all, bool mark) = 0;
    virtual bool getServiceUIDeletedState(int handle, bool& deleted, bool& mark) const = 0;
    // Whether the list or its channels changed since the flags were last cleared (no lock).
    virtual bool changedSinceLastSave() const = 0;
    // True once after a stored DVB-C service changed its name (no lock).
    virtual bool updateServiceNames() = 0;
    virtual void clearChanged() = 0;
    virtual bool isNVRAMCorrupt() const = 0;

    // The service record of the handle (a placeholder record when it names no service).
    virtual bool write(int handle, AnyStreamStorage& storage) const = 0;
    // Reads one service record, stores the service and reports its handle.
    virtual bool read(int& handle, AnyStreamStorage& storage) = 0;
    virtual bool writeChannel(int channelHandle, AnyStreamStorage& storage) const = 0;
    virtual bool readChannel(AnyStreamStorage& storage) = 0;
    virtual bool writeNetwork(int channelHandle, AnyStreamStorage& storage) const = 0;
    virtual bool readNetwork(AnyStreamStorage& storage) = 0;
    virtual bool writeServiceData(ServiceListEntry entry, AnyStreamStorage& storage) const = 0;
    virtual bool readServiceData(int& handle, AnyStreamStorage& storage) = 0;

    virtual unsigned version() const = 0;
    virtual unsigned versionOfChannelList() const = 0;
    virtual unsigned versionOfNetworkList() const = 0;
    virtual int size() const = 0;
    virtual int sizeOfChannelList() const = 0;
    // Gives the service the handle (channel handle x 65536) | service id and the channel handle.
    virtual void generateServiceHandle(int channelHandle, Service& service) = 0;
};

#endif
