// SdlAudioSink: the DAC's sound played through SDL's audio, the window's sound on a PC. The PCM the
// chip hands over is queued to an SDL audio device opened at its format (opened again when the
// sample rate or channel count changes). The chip presents the samples in time, so the queue stays
// short; should it grow past half a second (a device that plays slower than the broadcast's clock),
// the newest block is dropped rather than the sound falling behind the picture.
//
// SDL's audio must be started (SDL_InitSubSystem(SDL_INIT_AUDIO)) before the first write; a device
// SDL cannot open leaves the sound silent, said once on the console.
#ifndef PLATFORM_WINDOW_SDLAUDIOSINK_H
#define PLATFORM_WINDOW_SDLAUDIOSINK_H

#include "platform/chip/AudioSink.h"

#include <cstdint>
#include <mutex>

class SdlAudioSink : public AudioSink {
public:
    enum { MAX_QUEUED_MS = 500 };

    SdlAudioSink() = default;
    ~SdlAudioSink() override;

    void writePcm(const int16_t* samples, size_t frames, unsigned channels, unsigned sampleRate, int64_t pts) override;

    // The bytes waiting to be played, and the blocks dropped as too many were waiting (tests).
    size_t queuedBytes() const;
    unsigned droppedBlocks() const;

private:
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    void close();

    mutable std::mutex m_mutex;
    uint32_t m_device = 0;  // SDL_AudioDeviceID, 0 none
    unsigned m_channels = 0;
    unsigned m_sampleRate = 0;
    bool m_failed = false;  // the device of this format could not be opened
    unsigned m_dropped = 0;
};

#endif
