// IPSettingsPublisher: tells every registered listener the settings of a network device after
// each change, in registration order, on the "IPMonitor" call-back thread with the publisher's
// mutex held (so a listener must not call back into the publisher). A listener that registers
// after settings were published is given the last ones at once, on the registering thread.
#ifndef NETWORK_IPSETTINGSPUBLISHER_H
#define NETWORK_IPSETTINGSPUBLISHER_H

#include "ivra/AnyIPSettingsListener.h"
#include "ivra/AnyIPSettingsPublisher.h"
#include "ivra/IPParams.h"
#include "utilities/QuoltString.h"
#include "utilities/ZidadMutex.h"

#include <vector>

class IPSettingsPublisher : public AnyIPSettingsPublisher {
public:
    IPSettingsPublisher();
    // False when already initialised or when the mutex cannot be made.
    bool initialize();
    // False before initialize and for a listener registered already.
    bool registerListener(AnyIPSettingsListener* listener) override;
    bool deregisterListener(AnyIPSettingsListener* listener) override;
    void ipSettingsUpdated(const IPParams& params);
    // True when the text holds any of the digits 1 to 9 ("0.0.0.0" and "" are no address).
    static bool ipAddrValid(const quolt::String& text);

private:
    ZidadMutex m_mutex;
    std::vector<AnyIPSettingsListener*> m_listeners;
    bool m_initialised;
    bool m_settingsKnown;
    IPParams m_last;
};

#endif
