// IPSettingsChangerInterface: the control API's face of the IP settings monitor
// (IVRAIPSettingsChangerInterface), each operation passed to the monitor's changer.
#ifndef NETWORK_IPSETTINGSCHANGERINTERFACE_H
#define NETWORK_IPSETTINGSCHANGERINTERFACE_H

#include "ivra/IVRAIPSettingsChangerInterface.h"
#include "network/AnyIPSettingsChanger.h"

class IPSettingsChangerInterface : public IVRAIPSettingsChangerInterface {
public:
    explicit IPSettingsChangerInterface(AnyIPSettingsChanger& changer) : m_changer(changer) {}
    bool startDevice(IPDevice device) override { return m_changer.startDevice(device); }
    bool ipStatic(const IPParams& params) override { return m_changer.ipStatic(params); }
    bool ipDynamic(IPDevice device) override { return m_changer.ipDynamic(device); }
    bool ipDynamic(IPDevice device, const IPParams& params) override { return m_changer.ipDynamic(device, params); }
    bool ipDisable(IPDevice device) override { return m_changer.ipDisable(device); }
    bool stopDevice(IPDevice device) override { return m_changer.stopDevice(device); }
    bool isDeviceAlive(IPDevice device) override { return m_changer.isDeviceAlive(device); }
    const IPParams* getIPSettings(IPDevice device) const override { return m_changer.getIPSettings(device); }
    int getNumberOfDevices() const override { return m_changer.getNumberOfDevices(); }
    bool getMACAddress(IPDevice device, quolt::String& out) const override { return m_changer.getMACAddress(device, out); }

private:
    AnyIPSettingsChanger& m_changer;
};

#endif
