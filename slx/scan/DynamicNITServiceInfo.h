// DynamicNITServiceInfo: reads one NIT for the numbering of a service under the rules of the
// receiver's country and delivery system: which broadcaster's logical channel descriptor counts
// (the UK's under private data specifier 0x233A first; EACEM's 0x28 outside the UK and on any
// cable; then, outside the UK, 0x37, NorDig and any other), the UK service attribute flags, the
// HD simulcast number and the PLP of a DVB-T2 multiplex.
//
// Holds a reference to the NIT, which must outlive it; owns nothing. Runs on its caller's thread.
#ifndef SLX_DYNAMICNITSERVICEINFO_H
#define SLX_DYNAMICNITSERVICEINFO_H

#include "slx/core/CountryIF.h"
#include "slx/core/TunerTypes.h"
#include "slx/scan/AnyNITServiceInfo.h"

class NIT;

class DynamicNITServiceInfo : public AnyNITServiceInfo {
public:
    enum : CountryCode { UNITED_KINGDOM = 13 };
    enum : unsigned {
        UK_SPECIFIER = 0x233A,
        EACEM_SPECIFIER = 0x28,
        SPECIFIER_37 = 0x37,
        NORDIG_SPECIFIER = 0x29,
        ANY_SPECIFIER = 0xFFFFFFFFu  // any scope, or none
    };

    DynamicNITServiceInfo(const NIT& nit, NetworkType type, CountryCode country)
        : m_nit(nit), m_networkType(type), m_country(country) {}

    bool extract(unsigned onid, unsigned tsid, unsigned serviceId, Result& result) const override;

    // Whether a NorDig channel list's three country code bytes name the receiver's country
    // (its three-letter string, case aside); false for no list.
    static bool sameCountry(const unsigned char* listed, CountryCode country);

private:
    const NIT& m_nit;
    NetworkType m_networkType;
    CountryCode m_country;
};

#endif
