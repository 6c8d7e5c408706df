// The customer's portal address, client certificate file and browser user agents, as the
// receiver's customer table gives them. Until a provider is registered the null provider answers
// with empty values.
#ifndef DAVED_ANYCUSTOMERDATAPROVIDER_H
#define DAVED_ANYCUSTOMERDATAPROVIDER_H

#include "utilities/QuoltString.h"
#include "utilities/UString.h"

class AnyCustomerDataProvider {
public:
    virtual const UString& getPortalAddress() = 0;
    virtual const UString& getIPlayerCertificateFilename() = 0;
    virtual const quolt::String& getPortalUserAgent() = 0;
    virtual const quolt::String& getIPlayerUserAgent() = 0;

protected:
    ~AnyCustomerDataProvider() {}
};

// The process-wide provider (not owned).
void setCustomerDataProvider(AnyCustomerDataProvider* provider);
AnyCustomerDataProvider& getCustomerDataProvider();

#endif
