// The customer data of a receiver without a customer entry: all empty.
#ifndef DAVED_NULLCUSTOMERDATAPROVIDER_H
#define DAVED_NULLCUSTOMERDATAPROVIDER_H

#include "daved/AnyCustomerDataProvider.h"

class NullCustomerDataProvider : public AnyCustomerDataProvider {
public:
    const UString& getPortalAddress() override { return m_empty; }
    const UString& getIPlayerCertificateFilename() override { return m_empty; }
    const quolt::String& getPortalUserAgent() override { return m_emptyText; }
    const quolt::String& getIPlayerUserAgent() override { return m_emptyText; }

private:
    UString m_empty;
    quolt::String m_emptyText;
};

#endif
