// VideoDecodeEngine: the decoding pipeline of one video stream inside the video decoder or one of
// its primers. It takes the transport packets of a PID channel (or an elementary stream from a
// playpump), assembles the PES, cuts the elementary stream into units, reads the headers with the
// codec's parser and queues each decoded picture by its timestamp. At each display refresh the
// pictures whose timestamp the system time clock has passed are presented (without a clock, one
// picture per frame period). A primer's engine does not present: it keeps the pictures not yet
// due, so that the decoder that takes it over shows the stream at once.
//
// The pictures are decoded through AvDecoder as the PES arrives, in full or (the chip's default
// headless) key frames only, when the stream's codec is one libavcodec has; a presented picture
// is the decoded one of its timestamp (key frames only: the last key frame up to it), which the
// screens compose. A stream without a decoder shows black (undecodable in the status).
//
// Notifications are posted to the chip's notifier with the callbacks given by the owner.
// Its log ("chip/videodecodeengine") names the first scrambled packet it cannot decode and the
// first PES header it finds in the transport packets, once per start.
#ifndef PLATFORM_CHIP_VIDEODECODEENGINE_H
#define PLATFORM_CHIP_VIDEODECODEENGINE_H

#include "platform/chip/AnyPidChannelConsumer.h"
#include "platform/chip/AnyVideoParser.h"
#include "platform/chip/AvDecoder.h"
#include "platform/chip/ChipNotifier.h"
#include "platform/chip/VideoNotifications.h"
#include "platform/chip/PesAssembler.h"
#include "platform/chip/PtsTracker.h"
#include "platform/chip/StartCodeScanner.h"

#include <deque>
#include <memory>
#include <mutex>

class StcChannel;

class VideoDecodeEngine final : public AnyPidChannelConsumer,
                          private PesAssembler::Output,
                          private StartCodeScanner::Output,
                          private AnyVideoParser::Output {
public:
    // The most a PES, the picture queue and its bytes may hold.
    enum { MAX_PES_BYTES = 4 << 20, MAX_QUEUED_PICTURES = 120, MAX_QUEUED_BYTES = 16 << 20 };
    // A picture whose timestamp lies further ahead of the clock than this is presented at once
    // and counted as a timestamp error (a clock that jumped back, a stream that looped).
    static const int64_t MAX_PTS_AHEAD = 2 * 90000;

    typedef VideoNotifications Callbacks;

    struct Snapshot {
        bool haveFormat;
        VideoStreamInfo format;  // of the last picture decoded
        bool tsm;                // presenting against a system time clock
        bool ptsValid;
        uint64_t pts;            // of the picture last presented
        uint64_t picturesDecoded;   // pictures presented (passed the clock)
        uint64_t picturesReceived;  // pictures read from the stream
        unsigned queuedPictures;
        uint64_t queuedBytes;
        uint64_t headerErrors;
        uint64_t ptsErrors;
        uint64_t droppedPictures;  // queue full, or passed while priming
        bool pictureShown;         // a picture has been presented since the start
        bool afdValid;
        unsigned afd;
        bool endOfStream;
        bool undecodable;          // no decoder for the codec: the picture stays black
        uint64_t decodeErrors;     // packets or pictures the codec found damaged
        uint64_t picturesOutput;   // pictures with pixels out of the codec
        PesAssembler::Counters pes;
    };

    // stc null: no timestamp management.
    VideoDecodeEngine(unsigned codec, StcChannel* stc, bool presenting);
    ~VideoDecodeEngine();

    void setCallbacks(const Callbacks& callbacks);
    // Starts presenting (a primer's engine taken over by the decoder).
    void startPresenting(StcChannel* stc);
    void setTrickRate(int rate);  // 1000 normal, 0 paused
    // Drops the pictures and the stream data held.
    void flush();

    // The longest a presenting engine with pictures queued lets pass between refresh rounds (its
    // notifications of timestamp errors come no later than this after the picture's time).
    static constexpr uint64_t LONGEST_ROUND_GAP = 90000;

    // Presents what is due at chip time now (or, priming, drops what has passed). Returns the chip
    // time by which the engine wants the next round (ChipClock::NO_ROUND: none until it has a
    // picture again): a presenting engine wants one when a notification is due (the first picture
    // passing the clock, the queue running empty), at most LONGEST_ROUND_GAP apart; the pictures
    // due meanwhile are presented when the next one arrives or the state is read (catchUp), so
    // the refresh thread need not wake for each. A priming engine wants every tick.
    uint64_t refresh(uint64_t now);
    // With the chip's time running, presents what is due now; nothing while the time stands
    // (a test moves it, and what is presented, with ChipClock::advance). Before a snapshot is read.
    void catchUp();
    Snapshot snapshot() const;

    // The picture presented now, for a screen (null when none has pixels). full: decoded in full
    // when only key frames are decoded (from the last key frame up to the presented picture).
    std::shared_ptr<AvPicture> screenPicture(bool full);

    void transportPacket(const uint8_t* packet) override;
    void elementaryData(const uint8_t* data, unsigned size) override;
    unsigned backlogBytes() const override;
    void discontinuity() override { flush(); }

private:
    struct Queued {
        bool hasPts;
        uint64_t pts;
        uint64_t bytes;
        VideoStreamInfo format;
    };

    VideoDecodeEngine(const VideoDecodeEngine&) = delete;
    VideoDecodeEngine& operator=(const VideoDecodeEngine&) = delete;

    // PesAssembler::Output, StartCodeScanner::Output, AnyVideoParser::Output (under m_mutex).
    void pes(const PesAssembler::Pes& pes) override;
    void unit(const uint8_t* head, unsigned headSize, uint64_t size, uint64_t position) override;
    void picture(const DecodedPicture& picture) override;
    void headerError() override;
    void endOfStream() override;

    void present(const Queued& picture, bool tsm);
    // A picture out of the codec (under m_mutex).
    void decoded(const std::shared_ptr<AvPicture>& picture);
    void feedDecoder(const uint8_t* data, unsigned size, bool hasPts, uint64_t pts);
    // refresh() with m_mutex held.
    uint64_t presentDue(uint64_t now);
    void notify(const ChipCallback& callback);

    const unsigned m_codec;
    mutable std::mutex m_mutex;  // guards everything below; taken after an input's lock
    std::unique_ptr<AnyVideoParser> m_parser;
    PesAssembler m_assembler;
    StartCodeScanner m_scanner;
    PtsTracker m_tracker;
    Callbacks m_callbacks;
    StcChannel* m_stc;
    bool m_presenting;
    int m_trickRate;
    std::deque<Queued> m_queue;
    uint64_t m_nextDue;  // chip time of the next picture without a clock; 0 not started
    bool m_haveLastPts;
    uint64_t m_lastPts;  // of the last picture queued
    bool m_firstPtsSent;
    bool m_firstPtsPassedSent;
    bool m_fifoEmptySent;
    Snapshot m_state;
    std::unique_ptr<AvDecoder> m_av;  // null: the codec has no decoder
    AvDecoder::PictureOutput m_pictureOutput;
    std::deque<std::shared_ptr<AvPicture>> m_decoded;  // out of the codec, not yet presented
    std::shared_ptr<AvPicture> m_shown;                 // the picture presented
    std::shared_ptr<AvPicture> m_fullPicture;           // decoded in full for a screen
    bool m_havePresentedPts;
    uint64_t m_presentedPts;  // of the picture presented last (with a timestamp)
    bool m_scrambledTold;     // a scrambled packet has been named in the log
    unsigned m_packetPid;     // of the transport packets taken; 0xFFFF before the first
    bool m_pesTold;           // the first PES of the transport packets has been named in the log
};

#endif
