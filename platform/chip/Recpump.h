// Recpump: one of the chip's record pumps, the buffer between the demux and a record's writer.
// The record puts the packets of its PID channels in as they arrive and its writer takes them
// out for the file; when the buffer is full, packets are lost and counted as an overflow.
//
// The open settings size the data buffer (rounded down to whole transport packets) and are kept
// as given otherwise; the data-ready threshold is how much the record's writer waits for before
// it writes (it writes what there is at least every 50 ms as well).
#ifndef PLATFORM_CHIP_RECPUMP_H
#define PLATFORM_CHIP_RECPUMP_H

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class Recpump {
public:
    enum { PACKET_SIZE = 188 };

    struct OpenSettings {
        unsigned dataBufferBytes;
        unsigned dataAlignmentExponent;  // the buffer's alignment as a power of two
        unsigned indexBufferBytes;
        unsigned dataReadyThreshold;     // bytes
        unsigned atomBytes;
        unsigned indexReadyThreshold;    // bytes
    };

    struct Status {
        unsigned fifoDepth;  // bytes held
        unsigned fifoSize;
        uint64_t bytesIn;
        uint64_t overflowBytes;  // lost because the buffer was full
    };

    static void getDefaultOpenSettings(OpenSettings* settings);

    Recpump(unsigned index, const OpenSettings& settings);

    unsigned index() const { return m_index; }
    const OpenSettings& openSettings() const { return m_open; }
    Status status() const;

    // Puts one packet in; false (and counted) when there is no room.
    bool put(const uint8_t* packet);
    // Takes up to max bytes out (whole packets); the count taken.
    size_t take(uint8_t* out, size_t max);
    size_t depth() const;
    // Empties the buffer (a new recording).
    void clear();

private:
    Recpump(const Recpump&) = delete;
    Recpump& operator=(const Recpump&) = delete;

    const unsigned m_index;
    const OpenSettings m_open;
    mutable std::mutex m_mutex;  // guards the fields below
    std::vector<uint8_t> m_ring;
    size_t m_read;
    size_t m_used;
    Status m_status;
};

#endif
