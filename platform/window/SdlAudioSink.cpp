/*
 * Queues 16-bit PCM on an SDL device that the first accepted block opens and a change of format
 * replaces. One mutex guards the device, its format and the drop count between writing, the
 * counters and destruction. close() takes no lock itself, so its callers must already hold it.
 */
#include "platform/window/SdlAudioSink.h"

#include "utilities/os/zidad_debug.h"

#include <SDL.h>

SdlAudioSink::~SdlAudioSink() {
    std::lock_guard<std::mutex> lock(m_mutex);
    close();
}

void SdlAudioSink::close() {
    if (m_device != 0) SDL_CloseAudioDevice(m_device);
    m_device = 0;
}

void SdlAudioSink::writePcm(const int16_t* samples, size_t frames, unsigned channels, unsigned sampleRate, int64_t) {
    if (samples == nullptr || frames == 0 || channels == 0 || channels > 8 || sampleRate < 8000 || sampleRate > 192000) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channels != m_channels || sampleRate != m_sampleRate) {
        close();
        m_channels = channels;
        m_sampleRate = sampleRate;
        // Cleared only on a change of format, so a format that failed to open is neither retried
        // nor reported again by later blocks.
        m_failed = false;
        SDL_AudioSpec wanted, obtained;
        SDL_zero(wanted);
        wanted.freq = static_cast<int>(sampleRate);
        wanted.format = AUDIO_S16SYS;
        wanted.channels = static_cast<Uint8>(channels);
        wanted.samples = 1024;
        // No changes allowed: SDL converts to the device's own format itself.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (m_device == 0) {
            m_failed = true;
            ZIDAD_DebugPrintf("window: no sound, SDL cannot open audio at %u Hz, %u channels: %s\n", sampleRate, channels,
                              SDL_GetError());
            return;
        }
        // SDL opens a device paused; without this the queue would only fill up.
        SDL_PauseAudioDevice(m_device, 0);
    }
    if (m_failed) return;
    const size_t bytes = frames * channels * sizeof(int16_t);
    // At 48000 Hz stereo: 48000 * 2 * 2 * 500 / 1000 = 96000 bytes.
    const size_t limit = static_cast<size_t>(sampleRate) * channels * sizeof(int16_t) * MAX_QUEUED_MS / 1000;
    if (SDL_GetQueuedAudioSize(m_device) + bytes > limit) {
        ++m_dropped;
        return;
    }
    SDL_QueueAudio(m_device, samples, static_cast<Uint32>(bytes));
}

size_t SdlAudioSink::queuedBytes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_device != 0 ? SDL_GetQueuedAudioSize(m_device) : 0;
}

unsigned SdlAudioSink::droppedBlocks() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dropped;
}
