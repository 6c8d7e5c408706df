// CridAuthority: the default CRID authority of a service, as the programme guide knows it. The
// guide installs its look-up at start-up; without one no service has an authority. The fallback
// authority, which CRIDs are built with when a service has none, is a setting of its own.
#ifndef SLX_CRIDAUTHORITY_H
#define SLX_CRIDAUTHORITY_H

#include "utilities/UString.h"

class AnyCridAuthoritySource {
public:
    // The service's default CRID authority; false when it has none.
    virtual bool getAuthority(UString& authority, unsigned originalNetworkId, unsigned serviceId) = 0;
    virtual ~AnyCridAuthoritySource() {}
};

class CridAuthority {
public:
    // The fallback authority until setFallbackAuthority changes it: a reserved name that belongs
    // to no broadcaster.
    static const char* const DEFAULT_FALLBACK;

    // Installs the look-up (null removes it); returns the previous one.
    static AnyCridAuthoritySource* install(AnyCridAuthoritySource* source);
    // Look-ups of owners that come and go in any order (each control task has one): the newest
    // added answers; removing one hands over to the newest that remains, or, when none remains,
    // to the look-up installed before the first was added. A look-up installed since is left.
    static void add(AnyCridAuthoritySource* source);
    static void remove(AnyCridAuthoritySource* source);
    // True with the service's authority; false without one (authority is then left alone).
    static bool getAuthority(UString& authority, unsigned originalNetworkId, unsigned serviceId);

    // The authority of CRIDs whose service has none (any thread).
    static UString fallbackAuthority();
    static void setFallbackAuthority(const UString& authority);
};

#endif
