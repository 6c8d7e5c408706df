#include "diagnostics/ProductionHooks.h"

#include "diagnostics/FactorySettings.h"
#include "porting/system/zaz_test_channels.h"
#include "porting/system/zaz_vcp.h"

void installProductionHooks(AnyPersistentStorage& storage, int (*softwareVersion)()) {
    setFactorySettingsStorage(&storage);
    ZAZ_VcpHooks hooks = {};
    hooks.channelTest = onChannelTest;
    hooks.hddStateTest = onHDDStateTest;
    hooks.factorySettings = factorySettings;
    hooks.softwareVersion = softwareVersion;
    zaz_vcp_set_hooks(&hooks);
}

void removeProductionHooks() {
    zaz_vcp_set_hooks(nullptr);
    setFactorySettingsStorage(nullptr);
}
