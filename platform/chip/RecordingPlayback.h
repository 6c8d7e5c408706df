// RecordingPlayback: the chip's playback engine, shared by recording playback, the
// transport-stream file player and the media player. It plays a PlaybackFile into its demux
// playback input, on whose channels the decoders and filters of the playback sources are opened.
//
// Pace: the engine keeps a stream clock (the position being presented) that runs with the chip's
// clock times the rate, and hands the demux each packet once the clock is within LEAD_MS of the
// packet's time (the last PCR before it, of the first PID seen carrying one; a stream without PCR
// goes at 4 Mbit/s). Times are those of the navigation index when the file has one (0 at its
// first entry's timestamp), else 0 at the first PCR. With a system time clock in its settings the
// engine sets that clock to the position at every start and jump, and with STC trick modes on it
// runs the clock at the rate (held while paused), so that the decoders present what is due.
//
// Trick modes: rates above 0 play forward at that speed; negative rates (only with an index)
// step back through the random-access points, handing the decoders each point's picture after
// a flush. A seek goes to the random-access point at or before the position asked and plays
// from there with the clock at the position asked (the pictures before it are presented at once).
//
// Ends: at the end of the data the end-of-stream call-back runs once and the end action applies
// (pause, keep playing, or loop to the start); a time-shift playback attached to a running record
// follows the record's growing end instead, at normal speed once it catches up; a file whose data
// is still arriving (a download) is waited for at its end in the same way. Rewinding to the
// first position runs the beginning-of-stream call-back and its action (play or pause). A read
// error runs the error call-back, a lost packet sync the parsing-error call-back. Call-backs run
// on the chip's notifier thread.
//
// Encrypted recordings are decrypted on their way from the file by the DMA engine with a key slot
// of the memory engine, when the settings give both.
//
// Thread use: the engine works in the chip's display refresh (the "display refresh" thread, or
// the thread that advances a stopped chip clock); its operations may be called from any thread.
// Its lock is taken before the demux's.
#ifndef PLATFORM_CHIP_RECORDINGPLAYBACK_H
#define PLATFORM_CHIP_RECORDINGPLAYBACK_H

#include "platform/chip/ChipClock.h"
#include "platform/chip/ChipNotifier.h"

#include <cstdint>
#include <mutex>
#include <vector>

class DemuxInput;
class Dma;
class KeySlot;
class PidChannel;
class PlaybackFile;
class Playpump;
class Record;
class StcChannel;

class RecordingPlayback final : private ChipClock::AnyRefreshListener {
public:
    enum State { STATE_STOPPED = 0, STATE_PLAYING = 1, STATE_PAUSED = 2, STATE_TRICK = 3 };
    enum Action { ACTION_PAUSE = 0, ACTION_PLAY = 1, ACTION_LOOP = 2 };
    enum { LEAD_MS = 300, REVERSE_STEP_MS = 500, READ_BYTES = 752 * 64, UNPACED_BITS_PER_SECOND = 4000000 };

    struct Settings {
        Playpump* playpump;      // the playpump it takes; required to start
        StcChannel* stcChannel;  // null: the decoders keep their own clock
        int endOfStreamAction;        // Action
        int beginningOfStreamAction;  // Action
        bool timeshifting;            // follow an attached record's end
        bool stcTrick;                // run the STC at the trick rate
        unsigned timeshiftGapMs;      // kept as given
        ChipCallback endOfStream;
        ChipCallback beginningOfStream;
        ChipCallback error;
        ChipCallback parsingError;
        Dma* dma;          // with keySlot: decrypt on the way from the file
        KeySlot* keySlot;
    };

    struct Status {
        int state;                 // State
        uint64_t positionMs;       // the stream clock
        uint64_t firstPositionMs;  // where the readable data starts
        uint64_t lastPositionMs;   // where it ends (the newest index entry, or the last PCR read)
        int trickRate;             // thousandths of normal speed
        uint64_t readOffset;       // the next stream byte to hand over
        uint64_t bytesPlayed;      // handed to the demux since the start
    };

    explicit RecordingPlayback(DemuxInput* input);
    ~RecordingPlayback();

    DemuxInput* input() const { return m_input; }
    PidChannel* openPidChannel(unsigned pid);
    void closePidChannel(PidChannel* channel);

    static void getDefaultSettings(Settings* settings);
    void getSettings(Settings* settings) const;
    // CHIP_ERROR_BUSY for another playpump while started.
    int setSettings(const Settings& settings);

    // Plays the file from its first position; CHIP_ERROR_BAD_ARGUMENT without a file or a
    // playpump, CHIP_ERROR_BUSY when started. The file stays the caller's; it must outlive the
    // playback's stop.
    int start(PlaybackFile* file);
    void stop();
    // CHIP_ERROR_NOT_STARTED when stopped.
    int pause();
    int play();
    // Thousandths of normal speed: 1000 plays, 0 pauses, others are trick modes;
    // CHIP_ERROR_NOT_SUPPORTED for a negative rate without an index.
    int setTrickRate(int rate);
    // CHIP_ERROR_NOT_SUPPORTED for a position other than the first without an index.
    int seek(uint64_t positionMs);

    // A time-shift playback follows the record's end while it records. Detaching also tells the
    // file playing that its time-shift record is going away.
    void attachRecord(Record* record);
    void detachRecord();

    Status status() const;

    // Tests: runs one step of the engine at chip time now, as a refresh round would.
    void step(uint64_t now) { refresh(now); }
    // Tests: while held, every playback's stream clock stands where it is (starts, seeks and jumps
    // still move it), so a playback does not play on to its end while a test looks at it. The
    // console's "playback_hold on|off" (registerCommands).
    static void setClocksHeld(bool held);
    static bool clocksHeld();
    static void registerCommands();

private:
    RecordingPlayback(const RecordingPlayback&) = delete;
    RecordingPlayback& operator=(const RecordingPlayback&) = delete;

    uint64_t refresh(uint64_t now) override;

    // The helpers below run with m_mutex held.
    void refreshBounds();
    int64_t firstTicks() const;
    int64_t endTicks() const;
    bool growing() const;
    void jumpTo(int64_t ticks);
    void syncClock();
    void applyRate();
    void signal(const ChipCallback& callback);
    // Makes bytes at m_readOffset available in the buffer; false at the end or on an error
    // (*error set).
    bool fill(bool* error);
    // Hands packets over while their time is at most limitTicks, at most maxBytes (budget: the
    // most bytes for a stream whose PCR is not known); the bytes handed over.
    uint64_t deliver(int64_t limitTicks, uint64_t budget, uint64_t maxBytes);
    void deliverRange(uint64_t from, uint64_t to);
    void forward(int64_t elapsedTicks);
    void backward(int64_t elapsedTicks);
    void reachedEnd();
    void reachedBeginning();

    DemuxInput* const m_input;

    mutable std::mutex m_mutex;  // guards the fields below; taken before the demux's locks
    Settings m_settings;
    PlaybackFile* m_file;
    Record* m_record;
    bool m_listening;
    int m_state;
    int m_rate;
    int64_t m_clock;           // the stream clock in 90 kHz ticks
    uint64_t m_lastNow;        // chip time of the last step
    bool m_haveOrigin;
    uint64_t m_origin;         // the timestamp of stream time 0
    int m_pcrPid;              // -1 until a PCR is seen
    int64_t m_lastPcrTicks;    // time of the last PCR handed over
    uint64_t m_first;          // readable stream bytes [m_first, m_end)
    uint64_t m_end;
    uint64_t m_readOffset;
    std::vector<uint8_t> m_buffer;
    uint64_t m_bufferStart;    // stream offset of m_buffer[0]
    size_t m_bufferLength;
    bool m_endSignalled;
    bool m_beginningSignalled;
    bool m_errorSignalled;
    bool m_syncLost;
    int64_t m_lastStepTicks;   // reverse: the clock at the last step
    bool m_stepped;
    uint64_t m_bytesPlayed;
    int64_t m_unpacedCredit;   // bytes a stream without PCR may still hand over
};

#endif
