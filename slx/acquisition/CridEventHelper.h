// CridEventHelper: the default CRID authority of a service, as the programme guide knows it. The
// guide installs its look-up at start-up; without one no service has an authority.
#ifndef SLX_CRIDEVENTHELPER_H
#define SLX_CRIDEVENTHELPER_H

#include "utilities/UString.h"

class AnyCridAuthoritySource {
public:
    // The service's default CRID authority; false when it has none.
    virtual bool getAuthority(UString& authority, unsigned originalNetworkId, unsigned serviceId) = 0;
    virtual ~AnyCridAuthoritySource() {}
};

class CridEventHelper {
public:
    // Installs the look-up (null removes it); returns the previous one.
    static AnyCridAuthoritySource* install(AnyCridAuthoritySource* source);
    // True with the service's authority; false without one (authority is then left alone).
    static bool getAuthority(UString& authority, unsigned originalNetworkId, unsigned serviceId);
};

#endif
