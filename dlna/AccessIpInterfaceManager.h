// AccessIpInterfaceManager: tells the kit the box's network interfaces (loopback and the LAN)
// and their addresses, and follows the IP settings: a lease with another address reaches the
// kit as the old address removed and the new one added.
#ifndef DLNA_ACCESSIPINTERFACEMANAGER_H
#define DLNA_ACCESSIPINTERFACEMANAGER_H

#include "ivra/AnyIPSettingsListener.h"
#include "platform/dlnakit/dlnakit.h"

class AnyIPSettingsPublisher;
class DlnaEventManager;

class AccessIpInterfaceManager : public AnyIPSettingsListener {
public:
    // Without a stack (tests) pass the publisher yourself.
    AccessIpInterfaceManager(DlnaEventManager* progress, dlnaNetIfCallback_ callback, void* userData, AnyIPSettingsPublisher* publisher);
    ~AccessIpInterfaceManager() override;

    bool initialise();
    void start();
    void stop() { m_started = false; }
    void ipSettingsUpdated(const IPParams& params) override;
    void update(const IPParams& params);
    // The length of the netmask (host order) counted down to its lowest set bit; -1 for 0.
    static int getNetmaskLength(uint32_t netmask);

private:
    void report(int event, void* record);

    bool m_started;
    DlnaEventManager* m_progress;
    dlnaNetIfCallback_ m_callback;
    void* m_userData;
    dlna_interface_ m_loopback;
    dlna_prefix_ m_loopbackAddress;
    dlna_interface_ m_lan;
    dlna_prefix_ m_lanAddress;
    AnyIPSettingsPublisher* m_publisher;
    bool m_registered;
};

#endif
