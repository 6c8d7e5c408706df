// IVRAIPSettingsChangerInterface: what the UI asks of the network devices through the control
// facade (getIPSettingsChanger): start and stop a device, give it a static or a dynamic address,
// switch it off, and read its settings. The results of the changes come back as events of the IP
// settings publisher, not as the return values, which only say whether the request was taken.
//
// The networking glue implements it over its IP settings monitor; the control task hands out the
// one its root gave it (none while the networking glue is not part of the build).
#ifndef IVRA_IVRAIPSETTINGSCHANGERINTERFACE_H
#define IVRA_IVRAIPSETTINGSCHANGERINTERFACE_H

#include "ivra/IPParams.h"
#include "utilities/QuoltString.h"

class IVRAIPSettingsChangerInterface {
public:
    virtual ~IVRAIPSettingsChangerInterface() {}
    virtual bool startDevice(IPDevice device) = 0;
    // The device is the one the parameters name.
    virtual bool ipStatic(const IPParams& params) = 0;
    virtual bool ipDynamic(IPDevice device) = 0;
    virtual bool ipDynamic(IPDevice device, const IPParams& params) = 0;
    virtual bool ipDisable(IPDevice device) = 0;
    virtual bool stopDevice(IPDevice device) = 0;
    virtual bool isDeviceAlive(IPDevice device) = 0;
    // The device's current settings (an unknown device gives the first device's); the record
    // stays valid while the changer lives and changes with each event.
    virtual const IPParams* getIPSettings(IPDevice device) const = 0;
    virtual int getNumberOfDevices() const = 0;
    // The device's hardware address as text; false when it cannot be read.
    virtual bool getMACAddress(IPDevice device, quolt::String& out) const = 0;
};

#endif
