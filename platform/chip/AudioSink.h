// AudioSink: where the sound of the chip's audio DAC goes on a PC. The mixing hands it
// interleaved signed 16-bit PCM as the samples are presented: the window plays them, a WAV file
// keeps them, and with no sink installed they are only counted. S/PDIF pass-through may hand it
// the compressed frames as well.
//
// Calls come from the chip's audio presentation thread, one at a time; a sink must not call back
// into the chip. The chip holds its own reference to the sink while it writes, so a sink replaced
// or removed meanwhile finishes the write in progress and is released after it.
#ifndef PLATFORM_CHIP_AUDIOSINK_H
#define PLATFORM_CHIP_AUDIOSINK_H

#include <cstddef>
#include <cstdint>
#include <memory>

class AudioSink {
public:
    virtual ~AudioSink() = default;

    // `frames` frames of `channels` interleaved samples at `sampleRate` Hz; the first is
    // presented at `pts` (90 kHz units of the system time clock, -1 when unknown).
    virtual void writePcm(const int16_t* samples, size_t frames, unsigned channels,
                          unsigned sampleRate, int64_t pts) = 0;

    // The compressed frames that S/PDIF passes through (`codec` an AudioCodec value); dropped
    // unless the sink keeps them.
    virtual void writeCompressed(const uint8_t* data, size_t size, int codec, int64_t pts)
    {
        (void)data;
        (void)size;
        (void)codec;
        (void)pts;
    }
};

// The DAC's sink: installed by the window or a test, null for none.
void setChipAudioSink(std::shared_ptr<AudioSink> sink);
std::shared_ptr<AudioSink> chipAudioSink();

#endif
