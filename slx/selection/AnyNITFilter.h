// AnyNITFilter: which NITs a scan takes into account.
#ifndef SLX_ANYNITFILTER_H
#define SLX_ANYNITFILTER_H

class NIT;
class TransportStreamAddress;

class AnyNITFilter {
public:
    // Whether the NIT received on the multiplex at the address counts.
    virtual bool isAllowedNIT(const NIT& nit, const TransportStreamAddress& address) const = 0;
    // Whether a fast scan on the multiplex searches by network id.
    virtual bool isSearchByNetworkIdForFastScan(const TransportStreamAddress& address) const = 0;
    virtual ~AnyNITFilter() {}
};

#endif
