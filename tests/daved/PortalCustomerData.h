// A customer data provider for the tests that only names the portal's address (set `portal`);
// the other entries are empty.
#ifndef TESTS_DAVED_PORTALCUSTOMERDATA_H
#define TESTS_DAVED_PORTALCUSTOMERDATA_H

#include "daved/AnyCustomerDataProvider.h"

struct PortalCustomerData : AnyCustomerDataProvider {
    UString portal;
    UString empty;
    quolt::String none;
    const UString& getPortalAddress() override { return portal; }
    const UString& getIPlayerCertificateFilename() override { return empty; }
    const quolt::String& getPortalUserAgent() override { return none; }
    const quolt::String& getIPlayerUserAgent() override { return none; }
};

#endif
