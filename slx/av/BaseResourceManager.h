// BaseResourceManager: the device pool behind every resource manager: up to two devices, the
// proxies of each priority level's client (at most the capacity per level) and the hand-over of
// devices to proxies as the arbitrator decides. It registers with the arbitrator when built and
// deregisters when destroyed. Concrete managers tell their proxies of a device (setProxyDevice,
// clearProxyDevice), reset a device nobody holds and bring a device to the front.
//
// The device mutex guards the device records and is held while devices are assigned or removed
// and while proxies act on their device; the concrete operations other than resetDevice are
// called with it held. The proxy tables themselves are guarded by the ResourceAccess pair.
#ifndef SLX_AV_BASERESOURCEMANAGER_H
#define SLX_AV_BASERESOURCEMANAGER_H

#include "slx/av/AnyResourceManager.h"
#include "utilities/ZidadMutex.h"

class AnyProxy;
class ResourceArbitrator;

class BaseResourceManager : public AnyResourceManager {
public:
    enum { LEVELS = 4, MAX_DEVICES = 2, NO_ORDER = ~0u };

    explicit BaseResourceManager(ResourceArbitrator& arbitrator);
    ~BaseResourceManager() override;

    // False for a capacity above 2 or when the device mutex cannot be made.
    bool initialise(unsigned capacity);

    unsigned capacity() const override { return m_capacity; }
    void assignDevicesToClient(AnyResourceClient& client, unsigned count) override;
    void removeDevicesFromClient(AnyResourceClient& client) override;
    void resetUnusedDevices() override;

    // Records the proxy for the client's level and counts the request; false when the level is
    // another client's or the level already has as many proxies as there are devices.
    bool addProxy(AnyProxy& proxy, AnyResourceClient& client);
    // Takes the proxy's device away and forgets the proxy (its request is no longer counted).
    void removeProxy(AnyProxy& proxy);

    ZidadMutex& getDeviceMutex() const { return m_deviceMutex; }
    // The client of the most important level that has proxies here and is not suspended.
    AnyResourceClient* getHighestPriorityClient() const;
    bool isSuspended(const AnyResourceClient& client) const;
    AnyResourceClient* getClient(unsigned level) const;
    unsigned getClientProxyCount(const AnyResourceClient& client) const;
    bool getDeviceIndex(const AnyProxy& proxy, unsigned& index) const;
    bool findIndexOfProxyInProxyState(unsigned& level, unsigned& position, const AnyProxy& proxy) const;
    // The device's place in the front-to-back order (devices of level 0 first, free ones last).
    unsigned deviceOrder(unsigned index) const { return index < MAX_DEVICES ? m_devices[index].order : NO_ORDER; }
    ResourceArbitrator& arbitrator() const { return m_arbitrator; }

protected:
    virtual void setProxyDevice(AnyProxy* proxy, unsigned deviceIndex) = 0;
    virtual void clearProxyDevice(AnyProxy* proxy) = 0;
    virtual void resetDevice(unsigned deviceIndex) = 0;
    virtual bool sendDeviceToFront(unsigned deviceIndex) = 0;
    // After devices were assigned to or removed from a client, without the device mutex.
    virtual void devicesChanged() {}

private:
    BaseResourceManager(const BaseResourceManager&) = delete;
    BaseResourceManager& operator=(const BaseResourceManager&) = delete;

    struct ProxyRecord {
        AnyResourceClient* client;
        unsigned count;
        AnyProxy* proxies[MAX_DEVICES];
    };
    struct DeviceRecord {
        AnyResourceClient* owner;
        AnyProxy* holder;
        unsigned order;
        bool needsReset;
    };

    void assignDeviceToProxy(AnyProxy& proxy, AnyResourceClient& client);
    void removeDeviceFromProxy(AnyProxy& proxy);
    void recalculateDeviceOrder();
    void announceDevices();

    ProxyRecord m_proxies[LEVELS];
    DeviceRecord m_devices[MAX_DEVICES];
    ResourceArbitrator& m_arbitrator;
    unsigned m_capacity;
    mutable ZidadMutex m_deviceMutex;
};

#endif
