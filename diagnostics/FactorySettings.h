// The factory reset of the test console and the production protocol: every key of the set-top's
// persistent storage deleted. The storage is given at start-up, once the set-top root object has
// made it.
#ifndef DIAGNOSTICS_FACTORYSETTINGS_H
#define DIAGNOSTICS_FACTORYSETTINGS_H

class AnyPersistentStorage;

// The storage the factory reset clears; null: none yet (the reset then fails).
void setFactorySettingsStorage(AnyPersistentStorage* storage);

// The storage given, null when none.
AnyPersistentStorage* factorySettingsStorage();

// A console command handler: clears the storage and writes "#*Restored factory settings.\n"; when
// that fails (or there is no storage) it writes "#*NVDS_DeleteAllKeys() returns unsuccessfully!\n"
// instead. True when the settings were restored.
bool factorySettings(void* unused, void* argument);

#endif
