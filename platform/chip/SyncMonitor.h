// SyncMonitor: the chip's audio/video sync monitor, which watches the decoders against their
// system time clock and can make one of them the master. Its settings are kept as given; start
// and stop say whether it runs.
#ifndef PLATFORM_CHIP_SYNCMONITOR_H
#define PLATFORM_CHIP_SYNCMONITOR_H

#include <mutex>

class AudioDecoder;
class StcChannel;
class VideoDecoder;

class SyncMonitor {
public:
    enum Master { MASTER_NONE = 0, MASTER_VIDEO = 1, MASTER_AUDIO = 2 };

    struct Settings {
        bool enabled;
        StcChannel* stcChannel;
        VideoDecoder* videoDecoder;
        AudioDecoder* audioDecoders[2];
        unsigned tuning[3];  // the monitor's thresholds
        int master;          // Master
        AudioDecoder* masterAudio;
        int modeWord;
    };

    static void getDefaultSettings(Settings* settings);

    SyncMonitor();

    void getSettings(Settings* settings) const;
    int setSettings(const Settings& settings);
    // CHIP_ERROR_NOT_STARTED while not enabled.
    int start();
    void stop();
    bool isStarted() const;

private:
    SyncMonitor(const SyncMonitor&) = delete;
    SyncMonitor& operator=(const SyncMonitor&) = delete;

    mutable std::mutex m_mutex;  // guards the fields below
    Settings m_settings;
    bool m_started;
};

#endif
