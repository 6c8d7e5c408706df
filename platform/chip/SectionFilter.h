// SectionFilter: one message filter of the demux. Started on a PID channel with 16 filter bytes,
// it keeps every whole section of the channel that its bytes accept in a ring buffer of its own,
// each section padded to a multiple of 4 bytes, and tells its owner through call-backs on the
// demux's call-back thread: data ready, buffer overflow, section too long, CRC failure. An owner
// that can take the data-ready notice without waiting (a post to a queue) may ask for it at once
// on the delivering thread instead (OpenSettings::dataReadyAtOnce), which spares the call-back
// thread a wake-up per batch.
//
// Started in one of the stream formats instead, it captures the channel's data without filter
// bytes or padding: whole PES packets (FORMAT_PES, each written when it is complete: at its
// declared length, or at the next start when it has none), whole transport packets (FORMAT_TS),
// or every payload byte from the first PES start on (FORMAT_PES_SAVE_ALL; a continuity jump waits
// for the next start). A PES packet longer than the ring is reported as a PES length error.
//
// Filter bytes: index 0 compares section byte 0 (table_id), index n >= 1 compares section byte
// n + 1 (the two section_length bytes are skipped). Per bit:
//   - exclusion bit 0: a not-match bit. When a filter has not-match bits, at least one of them
//     must differ from the coefficient, else the section is refused (a version can be excluded
//     this way whatever the mask says).
//   - otherwise mask bit 0: a match bit, which must equal the coefficient.
//   - mask 1 and exclusion 1: not compared.
// The defaults (mask 0xFF, coefficient 0, exclusion 0xFF) take every section.
//
// The owner reads with getBuffer / readComplete: getBuffer gives the next contiguous bytes, which
// end where the ring wraps, so a section that crosses the end of the ring comes in two pieces.
// The bytes stay valid until readComplete releases them.
#ifndef PLATFORM_CHIP_SECTIONFILTER_H
#define PLATFORM_CHIP_SECTIONFILTER_H

#include <cstdint>
#include <mutex>
#include <vector>

class PidChannel;

class SectionFilter {
public:
    enum { FILTER_BYTES = 16, DEFAULT_BUFFER_SIZE = 8192, DEFAULT_LARGEST_SECTION = 4096, ALIGNMENT = 4 };
    // Formats a filter can capture: whole PSI sections, each padded to 4 bytes; whole PES packets;
    // transport packets; every payload byte.
    enum { FORMAT_PSI = 0, FORMAT_PES = 1, FORMAT_TS = 2, FORMAT_PES_SAVE_ALL = 3 };
    // Results of the operations.
    enum { OK = 0, ERROR_NOT_STARTED = 1, ERROR_BAD_ARGUMENT = 2 };

    typedef void (*CallbackFunction)(void* context, int param);
    struct Callback {
        CallbackFunction function;
        void* context;
        int param;
    };

    // A notice the demux may give on the thread that delivers the packets, at the end of its
    // batch with the input's lock held: it must neither wait nor take a lock held by anyone who
    // delivers packets or opens, starts, stops or closes filters. True when it has told the owner.
    typedef bool (*AtOnceFunction)(void* context, int param);
    struct AtOnceCallback {
        AtOnceFunction function;
        void* context;
        int param;
    };

    struct OpenSettings {
        unsigned bufferSize;                // ring bytes, rounded down to a multiple of 4
        unsigned largestContiguousSection;  // longer sections are refused (psiLengthError)
        Callback dataReady;
        // Optional: tells of new sections at once, without the call-back thread. Given only when
        // data ready is the filter's one event of the batch and nothing of it waits for the
        // call-back thread; when it returns false, dataReady follows on that thread as usual.
        AtOnceCallback dataReadyAtOnce;
        Callback overflow;
        Callback psiLengthError;
        Callback crcError;
        Callback pesLengthError;    // a PES packet longer than the ring (stream formats)
        Callback pesStartCodeError; // kept as given; never called
    };

    struct FilterBytes {
        unsigned char mask[FILTER_BYTES];
        unsigned char coefficient[FILTER_BYTES];
        unsigned char exclusion[FILTER_BYTES];
    };

    struct StartSettings {
        PidChannel* pidChannel;
        int format;         // FORMAT_PSI, FORMAT_PES, FORMAT_TS or FORMAT_PES_SAVE_ALL
        int filterGroup;    // recorded only: this demux has one filter group per PID channel
        int bank;           // recorded only: -1 lets the chip choose a hardware bank
        unsigned bufferSize;  // 0 or at most the ring given at open
        FilterBytes filter;
        bool checkCrc;      // refuse sections whose CRC_32 fails (they are reported either way)
    };

    struct Status {
        uint64_t sectionsAccepted;  // passed the filter bytes and were written to the ring
        uint64_t crcFailures;       // long-form sections (and TOT) whose CRC_32 failed
        uint64_t overflows;         // sections lost because the ring was full
        uint64_t lengthErrors;      // sections longer than the largest contiguous section, PES
                                    // packets longer than the ring
        uint64_t messagesAccepted;  // PES packets, transport packets or payload pieces captured
        uint64_t bytesAccepted;     // their bytes
    };

    static void getDefaultOpenSettings(OpenSettings* settings);
    static void getDefaultStartSettings(StartSettings* settings);
    static void getDefaultFilterBytes(FilterBytes* bytes);

    // Whether the filter bytes accept the section (length its whole size in bytes).
    static bool matches(const FilterBytes& bytes, const unsigned char* section, unsigned length);

    explicit SectionFilter(const OpenSettings& settings);
    ~SectionFilter();

    const OpenSettings& openSettings() const { return m_open; }
    // The settings of the last start.
    StartSettings startSettings() const;
    bool isStarted() const;
    Status status() const;
    // Bytes in the ring not yet released by the owner.
    unsigned heldBytes() const;

    // The next contiguous bytes held: OK with *data and *size (0 when none), or
    // ERROR_NOT_STARTED.
    int getBuffer(const void** data, unsigned* size);
    // Releases the first n bytes of what getBuffer gave.
    int readComplete(unsigned n);

private:
    friend class Demux;
    friend class DemuxInput;

    SectionFilter(const SectionFilter&) = delete;
    SectionFilter& operator=(const SectionFilter&) = delete;

    // Demux side, under the demux's locks.
    void start(const StartSettings& settings);
    // New settings for a filter running on the same channel; what its ring holds stays.
    void reprogram(const StartSettings& settings);
    // Derives the match bits from the filter bytes (m_mutex held).
    void takeFilterBytes(const FilterBytes& bytes);
    void stop();
    // The match of the started filter bytes (read under the input's lock, which start holds).
    bool accepts(const unsigned char* section, unsigned length) const;
    // Counts a section that was too long to reassemble; returns the event to raise.
    unsigned noteLengthError();
    // Offers one whole section that passed the match; returns the events to raise (EVENT_ bits).
    unsigned write(const unsigned char* section, unsigned length, bool crcPasses);
    // Offers one piece of a stream format, written unpadded; returns the events to raise.
    unsigned writeMessage(const unsigned char* bytes, unsigned length);
    // The format of the started filter (read under the input's lock, which start holds).
    int format() const { return m_start.format; }

    enum { EVENT_DATA_READY = 1, EVENT_OVERFLOW = 2, EVENT_LENGTH_ERROR = 4, EVENT_CRC_ERROR = 8, EVENT_PES_LENGTH_ERROR = 16 };

    const OpenSettings m_open;
    std::vector<unsigned char> m_ring;
    // Match and not-match bit masks derived from the filter bytes at start.
    unsigned char m_matchBits[FILTER_BYTES];
    unsigned char m_notMatchBits[FILTER_BYTES];
    bool m_hasNotMatchBits;
    unsigned m_lastComparedIndex;  // highest index with a match bit, 0 when none

    mutable std::mutex m_mutex;  // guards the fields below (the ring and its positions)
    StartSettings m_start;
    bool m_started;
    unsigned m_size;      // ring bytes in use for this start
    unsigned m_readPos;
    unsigned m_used;
    Status m_status;

    // Demux side: call-back events waiting for the call-back thread (under the demux's
    // call-back lock).
    unsigned m_pendingEvents;
    bool m_queuedForCallbacks;
};

#endif
