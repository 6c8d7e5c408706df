// VideoDecoder: the chip's video decoder. Started on a PID channel with a codec and (for
// timestamp management) a system time clock, it decodes the stream's headers through its engine
// and presents the pictures as they pass the clock; its status gives the source format, the
// presented picture's timestamp and the count of pictures presented. Its notifications (source
// changed, first timestamp, first timestamp passed, timestamp error, FIFO empty, AFD changed,
// decode error) are posted to the chip's notifier thread.
//
// The channel-change mode says what the display shows when decoding stops: mute modes blank it,
// hold modes keep the last picture (its format stays in the status while it is held).
//
// The pictures are decoded for real (VideoDecodeEngine, AvDecoder); screenPicture gives the one
// the display shows. A stream the chip cannot decode shows black; the test pattern (colour bars)
// stands in for every picture only where a test asks for it (setTestPattern, or
// QUOLT_VIDEO_TEST_PATTERN=1 in the environment).
#ifndef PLATFORM_CHIP_VIDEODECODER_H
#define PLATFORM_CHIP_VIDEODECODER_H

#include "platform/chip/ChipClock.h"
#include "platform/chip/ChipNotifier.h"
#include "platform/chip/InjectedFailure.h"
#include "platform/chip/PesAssembler.h"
#include "platform/chip/VideoNotifications.h"
#include "platform/chip/VideoStreamInfo.h"

#include <memory>
#include <mutex>

class AvPicture;
class PidChannel;
class StcChannel;
class VideoDecodeEngine;
class VideoDecoderPrimer;

class VideoDecoder final : private ChipClock::AnyRefreshListener {
public:
    enum ChannelChangeMode {
        CHANNEL_CHANGE_MUTE = 0,
        CHANNEL_CHANGE_HOLD_UNTIL_TSM_LOCK = 1,
        CHANNEL_CHANGE_MUTE_UNTIL_FIRST_PICTURE = 2,
        CHANNEL_CHANGE_HOLD_UNTIL_FIRST_PICTURE = 3
    };

    struct Settings : VideoNotifications {
        int channelChangeMode;  // ChannelChangeMode
        bool freeze;            // the display keeps the picture it shows
    };

    struct StartSettings {
        PidChannel* pidChannel;
        unsigned codec;          // VideoCodec
        StcChannel* stcChannel;  // null: no timestamp management
        unsigned frameRate = 0;  // the stream's frame rate number (1 = 23.976 ... 10 = 7.493); 0: from the stream
    };

    struct Status {
        bool started;
        bool tsm;                // timestamp management active
        bool frozen;
        bool pictureOnDisplay;   // a picture is shown (decoded now, or held after a stop)
        VideoStreamInfo source;  // of the picture decoded (or held); zero when none
        bool ptsValid;
        uint64_t pts;            // of the picture last presented
        uint64_t picturesDecoded;   // presented since the start
        uint64_t picturesReceived;  // read from the stream since the start
        unsigned queuedPictures;
        uint64_t fifoBytes;
        uint64_t headerErrors;
        uint64_t ptsErrors;
        uint64_t droppedPictures;
        bool endOfStream;        // the end-of-stream marker has arrived
        bool undecodable;        // the codec has no decoder: the picture is black
        uint64_t decodeErrors;   // damaged packets or pictures the codec met
        int trickRate;
        PesAssembler::Counters pes;
    };

    struct StreamInformation {
        bool valid;
        unsigned codec;
        unsigned width;
        unsigned height;
        unsigned aspectRatio;
        unsigned sampleAspectX;
        unsigned sampleAspectY;
        unsigned frameRate;
        bool interlaced;
    };

    struct UserDataStatus {
        bool afdValid;
        unsigned afd;
    };

    explicit VideoDecoder(unsigned index);
    ~VideoDecoder();

    unsigned index() const { return m_index; }

    void getSettings(Settings* settings) const;
    int setSettings(const Settings& settings);

    static void getDefaultStartSettings(StartSettings* settings);
    // CHIP_ERROR_BUSY while started, CHIP_ERROR_BAD_ARGUMENT without a PID channel,
    // CHIP_ERROR_NOT_SUPPORTED for an unknown codec.
    int start(const StartSettings& settings);
    void stop();
    // Drops what the decoder holds of the stream; decoding goes on with what follows.
    void flush();
    // Stops and forgets the held picture.
    void reset();
    bool isStarted() const;

    int getStatus(Status* status) const;
    // CHIP_ERROR_NOT_AVAILABLE while no picture has been decoded.
    int getStreamInformation(StreamInformation* information) const;
    int getUserDataStatus(UserDataStatus* status) const;

    // 1000 normal speed, 0 paused.
    int setTrickRate(int rate);
    int trickRate() const;

    // Takes over a primer's decoding: its PID channel, clock and the pictures it holds; the
    // primer is left stopped. CHIP_ERROR_BUSY while this decoder is started.
    int startFromPrimer(VideoDecoderPrimer* primer);

    // The picture the display shows (presented now, or held after a stop); null when none has
    // pixels. full: decoded in full where only key frames are decoded (a screen asked for).
    std::shared_ptr<AvPicture> screenPicture(bool full) const;

    // The test pattern in place of every picture, for all decoders (tests); the first read takes
    // QUOLT_VIDEO_TEST_PATTERN.
    static void setTestPattern(bool on);
    static bool testPattern();

    // Fault injection: the next start fails with this code (0 none).
    void failNextStart(int code);
    // The start settings in force (zero when stopped).
    StartSettings startSettings() const;

private:
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    uint64_t refresh(uint64_t now) override;
    void applyCallbacks();  // m_mutex held
    void stopLocked(std::unique_ptr<VideoDecodeEngine>& engine, PidChannel*& channel);
    // The status of running decoding as its engine reports it.
    static void fillStatus(const VideoDecodeEngine& engine, Status* status);

    const unsigned m_index;
    mutable std::mutex m_mutex;  // guards the fields below; taken before the engine's
    Settings m_settings;
    StartSettings m_start;
    std::unique_ptr<VideoDecodeEngine> m_engine;
    bool m_started;
    int m_trickRate;
    InjectedFailure m_failNextStart;
    bool m_listening;
    // What the display keeps after a stop in a hold mode.
    bool m_held;
    Status m_last;  // the status when decoding stopped
    std::shared_ptr<AvPicture> m_heldPicture;
    UserDataStatus m_userData;
};

#endif
