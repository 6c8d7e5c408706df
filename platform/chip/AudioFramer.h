// AudioFramer: finds the frames of one audio format in an elementary stream. It locks when a
// valid header is followed by the next frame's sync word where the header says; once locked,
// each frame whose bytes have all arrived is given out. A header that is wrong where a frame was
// due, or a frame that ends where no sync word follows, loses the lock: the bytes are skipped
// until it locks again. Each case is counted; nothing is read past the bytes held.
#ifndef PLATFORM_CHIP_AUDIOFRAMER_H
#define PLATFORM_CHIP_AUDIOFRAMER_H

#include "platform/chip/AudioFrameHeader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class AudioFramer {
public:
    struct Counters {
        uint64_t frames;        // frames given out
        uint64_t badHeaders;    // wrong headers where a frame was due
        uint64_t syncLosses;    // times the lock was lost
        uint64_t skippedBytes;  // bytes skipped while searching for a frame
    };

    class Output {
    public:
        // A whole frame starting at stream offset position.
        virtual void frame(const AudioFrameHeader::Info& info, uint64_t position) = 0;
        virtual void lockChanged(bool locked) = 0;

    protected:
        ~Output() = default;
    };

    explicit AudioFramer(AudioFrameHeader::Format format);

    void data(const uint8_t* bytes, unsigned n, Output& output);
    void reset();

    bool locked() const { return m_locked; }
    // Bytes taken since the last reset, and bytes held not yet framed.
    uint64_t position() const { return m_base + m_buffer.size(); }
    unsigned heldBytes() const { return static_cast<unsigned>(m_buffer.size() - m_offset); }
    const Counters& counters() const { return m_counters; }

private:
    void process(Output& output);
    void loseLock(Output& output);

    const AudioFrameHeader::Format m_format;
    std::vector<uint8_t> m_buffer;
    size_t m_offset;  // first byte not yet framed
    uint64_t m_base;  // stream offset of m_buffer[0]
    bool m_locked;
    AudioFrameHeader::LatmConfig m_config;
    Counters m_counters;
};

#endif
