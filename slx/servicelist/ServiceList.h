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
// unless said otherwise, and never twice.
#ifndef SLX_SERVICELIST_H
#define SLX_SERVICELIST_H

#include "slx/acquisition/AnyChannelLookup.h"
#include "slx/servicelist/AnyServiceFinderObserver.h"
#include "slx/servicelist/AnyServiceLookupProvider.h"
#include "slx/servicelist/Service.h"
#include "utilities/BasicArrays.h"

class AnyTuner;
class TransportStreamAddress;
class UString;

class ServiceList : public AnyServiceFinderObserver, public AnyServiceLookupProvider, public AnyChannelLookup {
public:
    // Adds the service under its own handle, or updates the stored one of that handle.
    virtual bool addService(const Service& service) = 0;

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

    // Writes (deleted, mark when deleted) into the service's entry, or into every entry when all.
    virtual void markServiceUIDeletedState(int handle, bool deleted, bool all, bool mark) = 0;
    virtual bool getServiceUIDeletedState(int handle, bool& deleted, bool& mark) const = 0;
    // Whether the list or its channels changed since the flags were last cleared (no lock).
    virtual bool changedSinceLastSave() const = 0;
    // True once after a stored DVB-C service changed its name (no lock).
    virtual bool updateServiceNames() = 0;
    virtual void clearChanged() = 0;
    virtual bool isNVRAMCorrupt() const = 0;

    virtual unsigned version() const = 0;
    virtual unsigned versionOfChannelList() const = 0;
    virtual unsigned versionOfNetworkList() const = 0;
    virtual int size() const = 0;
    virtual int sizeOfChannelList() const = 0;
    // Gives the service the handle (channel handle x 65536) | service id and the channel handle.
    virtual void generateServiceHandle(int channelHandle, Service& service) = 0;
};

#endif
