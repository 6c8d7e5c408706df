#include "ivra/TunerSettingsRestore.h"

#include "profile/nvds/AnyPersistentStorage.h"

const uint16_t TunerSettingsRestore::kTunerSettingsTables[] = {2};
const unsigned TunerSettingsRestore::kTunerSettingsTableCount = 1;

bool TunerSettingsRestore::read(AnyTunerSettingsReader& traits, AnyPersistentStorage& storage) {
    if (traits.readFromPersistentStorage()) return false;
    if (!storage.restoreFromBackup()) return true;
    if (traits.readFromPersistentStorage()) return false;
    // Settings that cannot be read even from the backup spoil nothing else: only their tables go.
    for (unsigned i = 0; i < kTunerSettingsTableCount; ++i) storage.removeAll(kTunerSettingsTables[i]);
    return true;
}
