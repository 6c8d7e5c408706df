// TunerSettingsRestore: start-up's reading of the tuner settings (the tuner traits and the tuner
// cache) from persistent storage. When they cannot be read, the backup is restored and they are
// read again; when there is no backup, or the restored ones cannot be read either, the settings
// are lost: only the tuner settings' own tables are cleared, and the rest of the store (service
// list, reminders, the application's blocks) is kept. Lost settings start the UI application
// with its first-time flag.
#ifndef IVRA_TUNERSETTINGSRESTORE_H
#define IVRA_TUNERSETTINGSRESTORE_H

#include <cstdint>

class AnyPersistentStorage;

// What start-up asks of the combined tuner traits.
class AnyTunerSettingsReader {
public:
    virtual bool readFromPersistentStorage() = 0;
    virtual ~AnyTunerSettingsReader() {}
};

class TunerSettingsRestore {
public:
    // The tables of the tuner settings: the terrestrial tuner cache with its RF plan
    // configuration.
    static const uint16_t kTunerSettingsTables[];
    static const unsigned kTunerSettingsTableCount;

    // Reads the settings as above; true when they are lost.
    static bool read(AnyTunerSettingsReader& traits, AnyPersistentStorage& storage);

private:
    TunerSettingsRestore() = delete;
};

#endif
