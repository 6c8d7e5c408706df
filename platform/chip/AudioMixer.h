// AudioMixer: mixes decoder outputs (the main audio and its audio description) into one stereo
// source; the master input sets the timing. Its output is a connector the audio outputs take.
#ifndef PLATFORM_CHIP_AUDIOMIXER_H
#define PLATFORM_CHIP_AUDIOMIXER_H

#include "platform/chip/AudioConnector.h"

#include <mutex>
#include <vector>

class AudioMixer {
public:
    struct Settings {
        AudioConnector master;
    };

    explicit AudioMixer(unsigned index);

    unsigned index() const { return m_index; }
    AudioConnector connector() const { return AudioConnector::mixer(m_index); }

    // CHIP_ERROR_BAD_ARGUMENT for no connector or a mixer's own output.
    int addInput(const AudioConnector& input);
    int removeAllInputs();
    std::vector<AudioConnector> inputs() const;
    void getSettings(Settings* settings) const;
    // The master must be one of the inputs (or none).
    int setSettings(const Settings& settings);
    void reset();

private:
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const unsigned m_index;
    mutable std::mutex m_mutex;  // guards the fields below
    std::vector<AudioConnector> m_inputs;
    Settings m_settings;
};

#endif
