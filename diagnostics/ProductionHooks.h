// What the receiver gives the production protocol's command set at start-up: the test channels
// and the disk test of the factory test menu ("channel", "hdd 1"), and the factory reset over the
// set-top's persistent storage ("startfti"). Termination takes them back before the storage goes.
#ifndef DIAGNOSTICS_PRODUCTIONHOOKS_H
#define DIAGNOSTICS_PRODUCTIONHOOKS_H

class AnyPersistentStorage;

// Installs the hooks and the factory reset's storage. softwareVersion: what "get_sw_ver" reports
// (null: the porting layer's software version).
void installProductionHooks(AnyPersistentStorage& storage, int (*softwareVersion)() = nullptr);
// No hooks and no storage: the commands then report failure.
void removeProductionHooks();

#endif
