// AudioOutput: an audio output of the chip (the DAC feeding SCART, SPDIF, or HDMI's audio). It
// takes connectors as inputs and has a volume (linear or in decibels, left and right), a mute,
// an additional delay and, for SPDIF, the copy-control fields of the IEC 60958 channel status.
#ifndef PLATFORM_CHIP_AUDIOOUTPUT_H
#define PLATFORM_CHIP_AUDIOOUTPUT_H

#include "platform/chip/AudioConnector.h"

#include <cstdint>
#include "platform/chip/InjectedFailure.h"

#include <mutex>
#include <vector>

class AudioOutput {
public:
    enum Kind { DAC = 0, SPDIF = 1, HDMI = 2 };
    enum VolumeType { VOLUME_LINEAR = 0, VOLUME_DECIBEL = 1 };

    struct Settings {
        int volumeType;
        int32_t leftVolume;
        int32_t rightVolume;
        bool muted;
        unsigned additionalDelayMs;
    };

    // The copy-control fields of the channel status (SPDIF).
    struct ChannelStatus {
        bool copyBit;        // the first flag
        bool generationBit;  // the second flag
        unsigned categoryCode;
    };

    explicit AudioOutput(Kind kind);

    Kind kind() const { return m_kind; }
    int addInput(const AudioConnector& input);
    int removeAllInputs();
    std::vector<AudioConnector> inputs() const;

    void getSettings(Settings* settings) const;
    int setSettings(const Settings& settings);
    void getChannelStatus(ChannelStatus* status) const;
    int setChannelStatus(const ChannelStatus& status);

    // Fault injection: the next setSettings fails with this code (0 none).
    void failNextSettings(int code);
    // Back to the power-on state (tests).
    void reset();

private:
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    const Kind m_kind;
    mutable std::mutex m_mutex;  // guards the fields below
    std::vector<AudioConnector> m_inputs;
    Settings m_settings;
    ChannelStatus m_channelStatus;
    InjectedFailure m_failNextSettings;
};

#endif
