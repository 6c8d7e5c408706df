// The customer data of this receiver: the entry of its customer id in the customer table, with the
// device's MAC address put for "{MAC_ADDR}" in the user agents; registered as the process-wide
// provider once loaded (until then the null provider answers with empty values).
#ifndef APP_CUSTOMERDATAPROVIDER_H
#define APP_CUSTOMERDATAPROVIDER_H

#include "daved/AnyCustomerDataProvider.h"

#include <functional>

class IVRAIPSettingsChangerInterface;
class UIFramework;
class UserPreferences;

class CustomerDataProvider : public AnyCustomerDataProvider {
public:
    CustomerDataProvider(UIFramework& framework, UserPreferences& preferences);
    // Over a settings changer of its own (the framework's control interface has the receiver's).
    CustomerDataProvider(IVRAIPSettingsChangerInterface* changer, UserPreferences& preferences);
    ~CustomerDataProvider();
    // Loads and, on success, registers the provider.
    bool init();
    bool load();
    // Loads again first (a changed customer takes effect at the next portal start).
    const UString& getPortalAddress() override;
    const UString& getIPlayerCertificateFilename() override { return m_certificate; }
    const quolt::String& getPortalUserAgent() override;
    const quolt::String& getIPlayerUserAgent() override;

private:
    std::function<IVRAIPSettingsChangerInterface*()> m_changer;
    UserPreferences& m_preferences;
    UString m_portal;
    UString m_certificate;
    quolt::String m_portalUserAgent;
    quolt::String m_iPlayerUserAgent;
};

#endif
