// AnyResourceManager: a small pool of devices of one kind that the resource arbitrator hands to
// the proxies of its clients.
#ifndef SLX_AV_ANYRESOURCEMANAGER_H
#define SLX_AV_ANYRESOURCEMANAGER_H

class AnyResourceClient;

class AnyResourceManager {
public:
    // The number of devices.
    virtual unsigned capacity() const = 0;
    // Gives a device to each of the client's first count proxies here.
    virtual void assignDevicesToClient(AnyResourceClient& client, unsigned count) = 0;
    virtual void removeDevicesFromClient(AnyResourceClient& client) = 0;
    // Resets the devices freed since their last holder, which nobody holds now.
    virtual void resetUnusedDevices() = 0;
    virtual ~AnyResourceManager() {}
};

#endif
