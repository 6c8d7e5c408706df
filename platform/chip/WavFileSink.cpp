/*
 * Appends PCM blocks to a file behind a 44-byte WAV header that is rewritten after each accepted
 * block. The constructor opens the file and writes a provisional header; the first block that has
 * frames then fixes the rate and channel count. Blocks in another format only raise a counter. One
 * mutex covers writing, counting and closing.
 */
#include "platform/chip/WavFileSink.h"

#include "utilities/QuoltTracer.h"
#include "utilities/os/quolt_root.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

QuoltTracer s_tracer("chip/wavfilesink", false);

// Writes the low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

}  // namespace

WavFileSink::WavFileSink(const std::string& path)
    : m_file(std::fopen(path.c_str(), "wb")), m_channels(0), m_sampleRate(0), m_frames(0), m_refused(0) {
    if (m_file == nullptr) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("cannot write %s: the sound is not kept\n", path.c_str()));
        return;
    }
    writeHeader();
}

WavFileSink::~WavFileSink() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file != nullptr) std::fclose(m_file);
}

// Needs an open file and, once the object is shared, m_mutex held. It leaves the position at the
// end, so the next block is appended and does not overwrite the header.
void WavFileSink::writeHeader() {
    uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    const unsigned channels = m_channels != 0 ? m_channels : 2;
    const unsigned rate = m_sampleRate != 0 ? m_sampleRate : 48000;
    // A file too long for its 32-bit sizes keeps the largest they hold.
    const uint64_t bytes = m_frames * channels * 2;
    // The limit leaves room for the 44 header bytes: 0xFFFFFFD3 + 44 is 0xFFFFFFFF, so the RIFF
    // size below, 36 + data, cannot wrap.
    const uint32_t data = bytes > 0xFFFFFFD3u ? 0xFFFFFFD3u : static_cast<uint32_t>(bytes);
    put32(h + 4, 36 + data);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, channels);
    put32(h + 24, rate);
    put32(h + 28, rate * channels * 2);
    put16(h + 32, channels * 2);
    put16(h + 34, 16);
    h[36] = 'd';
    h[37] = 'a';
    h[38] = 't';
    h[39] = 'a';
    put32(h + 40, data);
    std::fseek(m_file, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, m_file);
    std::fseek(m_file, 0, SEEK_END);
}

void WavFileSink::writePcm(const int16_t* samples, size_t frames, unsigned channels, unsigned sampleRate, int64_t) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file == nullptr || frames == 0 || channels == 0) return;
    // A rate of 0 marks that no format has been fixed yet.
    if (m_sampleRate == 0) {
        m_sampleRate = sampleRate;
        m_channels = channels;
    }
    if (sampleRate != m_sampleRate || channels != m_channels) {
        m_refused += frames;
        return;
    }
    // Little-endian samples, as the PC's own.
    std::fwrite(samples, sizeof(int16_t) * channels, frames, m_file);
    m_frames += frames;
    writeHeader();
    std::fflush(m_file);
}

uint64_t WavFileSink::framesWritten() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

uint64_t WavFileSink::framesRefused() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refused;
}

bool WavFileSink::installFromEnvironment() {
    const char* file = std::getenv("QUOLT_AUDIO_WAV");
    if (file == nullptr || file[0] == '\0') return false;
    const std::string path = file[0] == '/' ? quoltRootPath(file) : std::string(file);
    std::shared_ptr<WavFileSink> sink = std::make_shared<WavFileSink>(path);
    // Returning here destroys the unopened sink and leaves the chip's current sink in place.
    if (!sink->isOpen()) return false;
    setChipAudioSink(sink);
    trace_output(&s_tracer, 3, 1, 0, trace_string("the DAC's sound goes to %s\n", path.c_str()));
    return true;
}
