// WavFileSink: the DAC's sound into a WAV file (16-bit PCM, the channels and rate of the first
// samples written; samples at another rate later are left out and counted). The header's sizes
// are brought up to date after every write, so the file is whole whenever the receiver stops.
// QUOLT_AUDIO_WAV=<file> installs one when the chip starts (an absolute file lands in the root
// folder).
#ifndef PLATFORM_CHIP_WAVFILESINK_H
#define PLATFORM_CHIP_WAVFILESINK_H

#include "platform/chip/AudioSink.h"

#include <cstdio>
#include <mutex>
#include <string>

class WavFileSink : public AudioSink {
public:
    explicit WavFileSink(const std::string& path);
    ~WavFileSink() override;

    bool isOpen() const { return m_file != nullptr; }
    void writePcm(const int16_t* samples, size_t frames, unsigned channels, unsigned sampleRate, int64_t pts) override;

    uint64_t framesWritten() const;
    uint64_t framesRefused() const;

    // Installs the file sink QUOLT_AUDIO_WAV names, when it is set; true when one is installed.
    static bool installFromEnvironment();

private:
    WavFileSink(const WavFileSink&) = delete;
    WavFileSink& operator=(const WavFileSink&) = delete;
    void writeHeader();

    mutable std::mutex m_mutex;  // guards the fields below
    std::FILE* m_file;
    unsigned m_channels;
    unsigned m_sampleRate;
    uint64_t m_frames;
    uint64_t m_refused;
};

#endif
