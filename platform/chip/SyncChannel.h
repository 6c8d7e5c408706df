// SyncChannel: the chip's audio/video lip-sync channel: which video decoder and which audio
// sources it keeps in step, and whether precision lip-sync is on. Its settings are kept as given.
#ifndef PLATFORM_CHIP_SYNCCHANNEL_H
#define PLATFORM_CHIP_SYNCCHANNEL_H

#include "platform/chip/AudioConnector.h"

#include "platform/chip/InjectedFailure.h"

#include <mutex>

class VideoDecoder;

class SyncChannel {
public:
    struct Settings {
        VideoDecoder* videoInput;
        AudioConnector audioInput[2];
        bool precisionLipsync;
    };

    static void getDefaultSettings(Settings* settings);

    explicit SyncChannel(const Settings& settings);

    void getSettings(Settings* settings) const;
    int setSettings(const Settings& settings);
    // Fault injection: the next setSettings fails with this code (0 none).
    void failNextSettings(int code);

private:
    SyncChannel(const SyncChannel&) = delete;
    SyncChannel& operator=(const SyncChannel&) = delete;

    mutable std::mutex m_mutex;  // guards the fields below
    Settings m_settings;
    InjectedFailure m_failNextSettings;
};

#endif
