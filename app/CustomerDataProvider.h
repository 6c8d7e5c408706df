// The customer data of this receiver: the entry of its customer id in the customer table, with the
// device's MAC address put for "{MAC_ADDR}" in the user agents; registered as the process-wide
// provider once loaded (until then the null provider answers with empty values).
//
// The portal's address is loaded again at each ask, on the UI thread as the portal opens and on the
// browser's thread as a page's access is checked, while the browser reads the user agents: a load
// never rewrites texts given out. Each load that changes something makes a new set of the four
// values and keeps the old ones (the references given out stay good for the provider's life; a
// set is made only when the customer's entry or the MAC address changes).
#ifndef APP_CUSTOMERDATAPROVIDER_H
#define APP_CUSTOMERDATAPROVIDER_H

#include "daved/AnyCustomerDataProvider.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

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
    const UString& getIPlayerCertificateFilename() override { return m_values.load()->certificate; }
    const quolt::String& getPortalUserAgent() override;
    const quolt::String& getIPlayerUserAgent() override;

private:
    struct Values {
        UString portal;
        UString certificate;
        quolt::String portalUserAgent;
        quolt::String iPlayerUserAgent;
    };

    std::function<IVRAIPSettingsChangerInterface*()> m_changer;
    UserPreferences& m_preferences;
    std::mutex m_loadMutex;
    std::vector<std::unique_ptr<const Values>> m_kept;
    std::atomic<const Values*> m_values;
};

#endif
