/*
 * Collects stream bytes in a buffer and walks over them frame by frame, using AudioFrameHeader to
 * test and measure each candidate. data appends and runs process, which reports through Output
 * until the bytes run out; an incomplete frame stays buffered for the next call. m_base plus
 * m_offset is the stream position of the next byte to examine.
 */
#include "platform/chip/AudioFramer.h"

#include <cstring>

AudioFramer::AudioFramer(AudioFrameHeader::Format format) : m_format(format), m_offset(0), m_base(0), m_locked(false) {
    std::memset(&m_config, 0, sizeof m_config);
    std::memset(&m_counters, 0, sizeof m_counters);
}

// The counters survive, and no lockChanged is sent for a lock dropped here.
void AudioFramer::reset() {
    m_buffer.clear();
    m_offset = 0;
    m_base = 0;
    m_locked = false;
    std::memset(&m_config, 0, sizeof m_config);
}

void AudioFramer::loseLock(Output& output) {
    if (!m_locked) return;
    m_locked = false;
    ++m_counters.syncLosses;
    output.lockChanged(false);
}

void AudioFramer::data(const uint8_t* bytes, unsigned n, Output& output) {
    // Erasing moves the remaining bytes, so it waits until none remain or 32780 are used up.
    // m_base grows by the same amount, which keeps stream positions unchanged.
    if (m_offset > 0 && (m_offset == m_buffer.size() || m_offset >= 4 * AudioFrameHeader::MAX_FRAME_BYTES)) {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_offset));
        m_base += m_offset;
        m_offset = 0;
    }
    m_buffer.insert(m_buffer.end(), bytes, bytes + n);
    process(output);
}

void AudioFramer::process(Output& output) {
    const unsigned syncBytes = m_format == AudioFrameHeader::FORMAT_LOAS ? 3 : 2;
    for (;;) {
        size_t available = m_buffer.size() - m_offset;
        const uint8_t* p = m_buffer.data() + m_offset;
        if (available < syncBytes) return;
        if (!AudioFrameHeader::isSync(m_format, p, static_cast<unsigned>(available))) {
            loseLock(output);
            size_t skip = 1;
            // Stops with a possible partial sync word kept: 5 bytes without a 2-byte sync word
            // skip 4.
            while (skip + syncBytes <= available &&
                   !AudioFrameHeader::isSync(m_format, p + skip, static_cast<unsigned>(available - skip))) {
                ++skip;
            }
            m_offset += skip;
            m_counters.skippedBytes += skip;
            continue;
        }
        AudioFrameHeader::Info info;
        AudioFrameHeader::Result result =
            AudioFrameHeader::parse(m_format, p, static_cast<unsigned>(available), &info, &m_config);
        if (result == AudioFrameHeader::NEED_MORE) {
            // The longest LOAS frame is 3 + 8191 = 8194 bytes, so with 8195 held, waiting longer
            // is pointless.
            if (available < AudioFrameHeader::MAX_FRAME_BYTES) return;
            result = AudioFrameHeader::INVALID;
        }
        if (result == AudioFrameHeader::INVALID) {
            if (m_locked) ++m_counters.badHeaders;
            loseLock(output);
            ++m_offset;
            ++m_counters.skippedBytes;
            continue;
        }
        size_t length = info.length;
        if (available < length) return;
        if (!m_locked) {
            // Locks only when the next frame's sync word follows where this header says.
            if (available < length + syncBytes) return;
            if (!AudioFrameHeader::isSync(m_format, p + length, static_cast<unsigned>(available - length))) {
                // Advances by one byte, not by length, because a real frame may start inside this
                // false one.
                ++m_offset;
                ++m_counters.skippedBytes;
                continue;
            }
            m_locked = true;
            output.lockChanged(true);
        }
        uint64_t position = m_base + m_offset;
        m_offset += length;
        ++m_counters.frames;
        output.frame(info, position);
    }
}
