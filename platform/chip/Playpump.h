// Playpump: feeds data from memory into the demux. In transport-stream mode the written packets
// go to the demux's playback input of the same index; in elementary-stream mode the written bytes
// go to the decoders started on the playpump's PID channels, and wait in the playpump's buffer
// while no decoder is started. The writer takes room with getBuffer and hands it over with
// writeComplete; the room shrinks while the decoders hold much of what they were given, and the
// data call-back runs (on the notifier thread) when room comes free again. A paused playpump keeps
// what is written in its buffer until it is resumed.
#ifndef PLATFORM_CHIP_PLAYPUMP_H
#define PLATFORM_CHIP_PLAYPUMP_H

#include "platform/chip/ChipClock.h"
#include "platform/chip/ChipNotifier.h"

#include <cstdint>
#include <mutex>
#include <vector>

class DemuxInput;
class PidChannel;

class Playpump final : private ChipClock::AnyRefreshListener {
public:
    enum TransportType { TRANSPORT_TS = 0, TRANSPORT_ES = 1 };
    enum { BUFFER_BYTES = 4 << 20 };

    struct Settings {
        int transportType;  // TransportType
        ChipCallback dataCallback;
    };

    struct Status {
        bool started;
        bool paused;
        unsigned fifoDepth;  // bytes written and not yet taken by a decoder
        unsigned fifoSize;
        uint64_t bytesPlayed;
    };

    Playpump(unsigned index, DemuxInput* input);
    ~Playpump();

    unsigned index() const { return m_index; }
    DemuxInput* input() const { return m_input; }

    void getSettings(Settings* settings) const;
    // CHIP_ERROR_BUSY while started.
    int setSettings(const Settings& settings);
    // CHIP_ERROR_BUSY when started already.
    int start();
    void stop();
    // Drops what waits in the buffer.
    int flush();
    // Holds (true) or releases what is written; a stop releases it as well.
    int setPause(bool paused);
    bool isStarted() const;
    Status status() const;

    PidChannel* openPidChannel(unsigned pid);
    void closePidChannel(PidChannel* channel);

    // The room to write into (size 0 when there is none); CHIP_ERROR_NOT_STARTED when stopped.
    int getBuffer(void** buffer, unsigned* size);
    // Hands over the first amount bytes of the room; CHIP_ERROR_BAD_ARGUMENT when more than it.
    int writeComplete(unsigned amount);

    // A test hook: what every transport-stream playpump is handed is written to the file (an
    // absolute file lands in the root folder); each flush of such a playpump adds a line to the
    // file's ".flushes" beside it: how many bytes the capture held then. Null or empty ends it. False when the file
    // cannot be opened. QUOLT_PLAYPUMP_CAPTURE=<file> starts one with the chip.
    static bool captureTo(const char* file);
    static bool captureFromEnvironment();

private:
    Playpump(const Playpump&) = delete;
    Playpump& operator=(const Playpump&) = delete;

    uint64_t refresh(uint64_t now) override;
    void deliver();  // m_mutex held
    unsigned room() const;  // m_mutex held

    const unsigned m_index;
    DemuxInput* const m_input;
    mutable std::mutex m_mutex;  // guards the fields below; taken before the demux's locks
    Settings m_settings;
    bool m_started;
    bool m_paused;
    bool m_listening;
    std::vector<uint8_t> m_buffer;
    unsigned m_start;    // where the bytes not yet delivered begin in the buffer
    unsigned m_pending;  // bytes written, not yet delivered
    unsigned m_lastRoom;
    uint64_t m_played;
};

#endif
