// AnyIPSettingsChanger: what can be asked of the network devices: start and stop a device, give
// it a static or a dynamic address, switch it off, read its settings and hardware address. The
// results of the changes come back as events of the IP settings publisher; the return values say
// only whether a request was taken.
#ifndef NETWORK_ANYIPSETTINGSCHANGER_H
#define NETWORK_ANYIPSETTINGSCHANGER_H

#include "ivra/IPParams.h"
#include "utilities/QuoltString.h"

class AnyIPSettingsChanger {
public:
    virtual ~AnyIPSettingsChanger() {}
    virtual bool startDevice(IPDevice device) = 0;
    virtual bool ipStatic(const IPParams& params) = 0;
    virtual bool ipDynamic(IPDevice device) = 0;
    virtual bool ipDynamic(IPDevice device, const IPParams& params) = 0;
    virtual bool ipDisable(IPDevice device) = 0;
    virtual bool stopDevice(IPDevice device) = 0;
    virtual bool isDeviceAlive(IPDevice device) = 0;
    virtual const IPParams* getIPSettings(IPDevice device) const = 0;
    virtual int getNumberOfDevices() const = 0;
    virtual bool getMACAddress(IPDevice device, quolt::String& out) const = 0;
};

#endif
