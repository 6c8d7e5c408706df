// Record: the chip's recording of chosen PID channels into a file. Started with a record file
// (ChunkedFileRecord, FifoFileRecord), it takes the packets of its PID channels in stream order
// into its recpump, indexes the units of the channels added with indexing (PictureIndexer), and a
// writer thread ("record writer") moves the recpump's bytes into the file, through the DMA engine
// and a key slot of the memory engine when the settings give both (AES-128 ECB over the stream,
// in blocks that start at stream offsets divisible by 16, the last bytes under one block left
// clear), and then the index entries of what was written.
//
// The writer writes once the recpump holds its data-ready threshold, and at least every 50 ms,
// in whole 752-byte units (4 packets, 47 cipher blocks); stop writes the rest. Call-backs (on the
// chip's notifier thread): error when a write to the file fails (the data of that write is lost;
// raised again after a write succeeded), overflow when the recpump is full and packets are lost.
//
// Thread use: packets arrive on the delivering thread under the demux input's lock, the record's
// own lock taken after it; the operations may be called from any thread.
#ifndef PLATFORM_CHIP_RECORD_H
#define PLATFORM_CHIP_RECORD_H

#include "platform/chip/AnyPidChannelConsumer.h"
#include "platform/chip/AnyRecordFile.h"
#include "platform/chip/ChipNotifier.h"
#include "platform/chip/PictureIndexer.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class Dma;
class KeySlot;
class PidChannel;
class Recpump;

class Record final : private AnyPidChannelConsumer, private ZidadThreadTarget {
public:
    enum PidType { PID_TYPE_VIDEO = 0, PID_TYPE_AUDIO = 1, PID_TYPE_OTHER = 2 };
    enum { MAX_PID_CHANNELS = 16, WRITE_UNIT = 752, POLL_MS = 50 };

    struct PidSettings {
        int pidType;     // PidType
        bool index;      // its units enter the navigation index
        unsigned codec;  // VideoCodec of a video PID
    };

    struct Settings {
        Recpump* recpump;
        bool priorityWrite;  // kept as given
        bool holdIndex;      // kept as given
        ChipCallback errorCallback;
        ChipCallback overflowCallback;
        Dma* dma;            // with keySlot: the stream is encrypted on its way to the file
        KeySlot* keySlot;
    };

    struct Status {
        bool started;
        uint64_t bytesRecorded;      // in the file
        uint32_t lastPictureTimeMs;  // of the newest index entry in the file
        uint64_t entriesIndexed;
        unsigned fifoDepth;          // of the recpump
        unsigned fifoSize;
        uint64_t overflowBytes;
        uint64_t writeErrors;
        int lastError;               // errno of the last failed write
    };

    static void getDefaultSettings(Settings* settings);
    static void getDefaultPidSettings(PidSettings* settings);

    Record();
    ~Record();

    void getSettings(Settings* settings) const;
    // CHIP_ERROR_BUSY while started.
    int setSettings(const Settings& settings);

    // CHIP_ERROR_BUSY for a channel added already or beyond MAX_PID_CHANNELS.
    int addPidChannel(PidChannel* channel, const PidSettings& settings);
    int removePidChannel(PidChannel* channel);
    void removeAllPidChannels();
    unsigned pidChannelCount() const;

    // CHIP_ERROR_BAD_ARGUMENT without a file or a recpump, CHIP_ERROR_BUSY when started.
    int start(AnyRecordFile* file);
    // Takes no more packets, writes what the recpump holds and ends the writer.
    void stop();
    bool isStarted() const;
    Status status() const;

private:
    struct Channel {
        PidChannel* channel;
        unsigned pid;
        PidSettings settings;
        std::unique_ptr<PictureIndexer> indexer;
    };

    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    void transportPacket(const uint8_t* packet) override;
    void elementaryData(const uint8_t*, unsigned) override {}
    void threadMain() override;
    // Writes one batch taken from the recpump; false when it was empty.
    bool writeBatch(bool all, std::vector<uint8_t>& buffer);

    mutable std::mutex m_mutex;  // guards the fields below; taken after a demux input's lock
    std::condition_variable m_wake;
    Settings m_settings;
    std::vector<Channel> m_channels;
    bool m_started;
    bool m_stopping;
    AnyRecordFile* m_file;
    uint64_t m_appended;      // stream bytes put into the recpump since the start
    uint64_t m_taken;         // of them, taken out by the writer
    uint64_t m_lostToFile;    // of them, lost by failed writes
    std::vector<NavigationEntry> m_pendingEntries;  // offsets of the appended stream
    bool m_overflowing;
    bool m_failing;
    Status m_status;
    ZidadThread m_thread;
};

#endif
