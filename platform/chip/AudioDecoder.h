// AudioDecoder: one of the chip's audio decoders. Started on a PID channel (or a playpump's
// elementary stream) with a codec and, for timestamp management, a system time clock, it frames
// the stream (MPEG audio, AC-3, E-AC-3, AAC and HE-AAC in ADTS or LOAS) and plays the frames as
// they pass the clock, or at their own pace without one. Its status gives the sample rate, the
// channel mode, the lock and the buffered level; its notifications (source changed, lock changed,
// timestamp error, first timestamp) are posted to the chip's notifier thread.
//
// While a sink takes the DAC's sound (AudioSink), the frames are decoded through AvDecoder
// (downmixed to stereo) and, as they pass the clock, mixed as the settings say (the dual-mono
// choice of a dual-channel stream, the volume matrix, mute, the description decoder's samples
// at its own matrix's level, the DAC's mute) and handed to the sink by the decoder that feeds the
// DAC (directly, or as the master of the mixer the DAC takes); the compressed frames go to the
// sink as well where S/PDIF passes this decoder's stream through. An elementary stream from a
// playpump (no timestamps) is decoded frame by frame as its frames play. Without a sink the
// frames' samples are only counted.
#ifndef PLATFORM_CHIP_AUDIODECODER_H
#define PLATFORM_CHIP_AUDIODECODER_H

#include "platform/chip/AnyPidChannelConsumer.h"
#include "platform/chip/AudioConnector.h"
#include "platform/chip/AvDecoder.h"
#include "platform/chip/AudioFramer.h"
#include "platform/chip/ChipClock.h"
#include "platform/chip/ChipNotifier.h"
#include "platform/chip/InjectedFailure.h"
#include "platform/chip/PesAssembler.h"
#include "platform/chip/PtsTracker.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class AudioSink;
class PidChannel;
class StcChannel;

enum AudioCodec {
    AUDIO_CODEC_NONE = 0,
    AUDIO_CODEC_MPEG = 1,
    AUDIO_CODEC_AC3 = 2,
    AUDIO_CODEC_EAC3 = 3,
    AUDIO_CODEC_AAC_ADTS = 4,
    AUDIO_CODEC_AAC_LOAS = 5,
    AUDIO_CODEC_AAC_PLUS_LOAS = 6,
    AUDIO_CODEC_AAC_PLUS_ADTS = 7,
    AUDIO_CODEC_DTS = 8,
    AUDIO_CODEC_DTS_HD = 9,
    AUDIO_CODECS = 10
};

class AudioDecoder final : private ChipClock::AnyRefreshListener,
                     private AnyPidChannelConsumer,
                     private PesAssembler::Output,
                     private AudioFramer::Output {
public:
    // Linear volumes: UNITY_VOLUME plays at full level.
    static const int32_t UNITY_VOLUME = 0x800000;
    enum { MAX_PES_BYTES = 1 << 20, MAX_QUEUED_BYTES = 8 << 20 };
    static const int64_t MAX_PTS_AHEAD = 2 * 90000;
    static constexpr uint64_t LONGEST_ROUND_GAP = 90000;

    // Two mode words of a codec (AC-3 and E-AC-3: dynamic range and downmix; AAC: loudness
    // target and boost), kept per codec. The AC-3 and E-AC-3 dynamic range word is applied as
    // the decoding library can: 0 no compression and no dialogue normalisation, 1 line mode
    // (dialogue normalised to -31 dBFS, the stream's compression), 2 RF mode (to -20 dBFS, its
    // heavy compression). The downmix word and the AAC words are kept only: the stand-in plays
    // stereo as coded, and the AAC loudness target (92: -23 dBFS) needs the programme reference
    // level of the stream's dynamic range data, which libavcodec's AAC decoder neither applies nor
    // hands out; that data follows the audio elements of each raw data block, which only a
    // decoding of their spectral data finds, so the chip's own path cannot read it either.
    struct CodecSettings {
        int first;
        int second;
    };

    struct Settings {
        ChipCallback sourceChanged;
        ChipCallback lockChanged;
        ChipCallback ptsError;
        ChipCallback firstPts;
        int32_t volumeMatrix[2][2];  // [output channel][input channel]
        bool muted;
        int dualMonoMode;   // which channel of a dual-mono stream plays
        int outputMode;     // the output mode word
        AudioDecoder* descriptionDecoder;  // mixes its audio description into this one's
    };

    struct StartSettings {
        PidChannel* pidChannel;
        unsigned codec;          // AudioCodec
        StcChannel* stcChannel;  // null: frames play at their own pace
    };

    struct Status {
        bool started;
        bool tsm;
        unsigned codec;
        unsigned sampleRate;
        unsigned channels;
        unsigned mpegMode;  // MPEG audio: 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
        unsigned acmod;     // AC-3, E-AC-3 and AAC: the audio coding mode
        bool lfe;
        bool heAac;
        bool locked;
        uint64_t framesDecoded;   // played since the start
        uint64_t framesReceived;  // framed since the start
        uint64_t ptsErrors;
        uint64_t droppedFrames;
        unsigned fifoBytes;       // the buffered level: bytes taken and not yet played
        unsigned queuedFrames;    // frames waiting for their time
        bool ptsValid;
        uint64_t pts;             // of the frame last played
        uint64_t samplesPlayed;   // sample frames played (counted without a sink)
        uint64_t samplesOutput;   // sample frames handed to the sink
        uint64_t decodeErrors;    // frames the codec found damaged
        bool undecodable;         // no decoder for the codec: silence
        int trickRate;
        PesAssembler::Counters pes;
        AudioFramer::Counters framing;
    };

    explicit AudioDecoder(unsigned index);
    ~AudioDecoder();

    unsigned index() const { return m_index; }
    AudioConnector connector(int type) const { return AudioConnector::decoder(m_index, type); }

    // Unity volume on the direct terms, nothing else set.
    static void getDefaultSettings(Settings* settings);
    void getSettings(Settings* settings) const;
    int setSettings(const Settings& settings);
    int getCodecSettings(unsigned codec, CodecSettings* settings) const;
    int setCodecSettings(unsigned codec, const CodecSettings& settings);

    static void getDefaultStartSettings(StartSettings* settings);
    // CHIP_ERROR_BUSY while started, CHIP_ERROR_BAD_ARGUMENT without a PID channel,
    // CHIP_ERROR_NOT_SUPPORTED for a codec it cannot frame.
    int start(const StartSettings& settings);
    void stop();
    void flush();
    bool isStarted() const;
    // With the chip's time running, the frames due by now are played first.
    int getStatus(Status* status);
    StartSettings startSettings() const;

    // 1000 normal speed, 0 paused.
    int setTrickRate(int rate);
    int trickRate() const;

    // Fault injection: the next start fails with this code (0 none).
    void failNextStart(int code);

private:
    struct Frame {
        bool hasPts;
        uint64_t pts;
        unsigned bytes;
        uint64_t duration;  // 90 kHz ticks
        unsigned samples;
        uint64_t end;  // the stream offset after the frame
    };

    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    uint64_t refresh(uint64_t now) override;
    void transportPacket(const uint8_t* packet) override;
    void elementaryData(const uint8_t* data, unsigned size) override;
    unsigned backlogBytes() const override;
    void discontinuity() override { flush(); }
    void pes(const PesAssembler::Pes& pes) override;
    // Decodes the bytes into the samples waiting for the sink, when one takes them (that sink;
    // none else). The caller holds the decoder's mutex.
    std::shared_ptr<AudioSink> decodeForSink(const uint8_t* data, unsigned size, int64_t pts);
    // The bytes of an elementary stream up to stream offset end decoded for the sink (m_mutex held).
    void decodeElementaryUpTo(uint64_t end);
    void clearElementary();
    // Drops the next n bytes of the elementary stream (m_mutex held).
    void consumeElementary(size_t n);
    void frame(const AudioFrameHeader::Info& info, uint64_t position) override;
    void lockChanged(bool locked) override;
    void play(const Frame& frame);
    // The started codec's mode words to its library decoder; m_mutex held.
    void applyCodecSettings();
    // Plays the frames due at chip time now; returns the chip time by which the decoder wants the
    // next round: none while nothing is queued, else at most LONGEST_ROUND_GAP on (its timestamp
    // errors are told by then). The frames due meanwhile are played when the next one arrives or
    // the status is read, so the refresh thread need not wake for each. m_mutex held.
    uint64_t playDue(uint64_t now);
    // Hands the decoded samples whose time has come to the sink, mixed (m_mutex held).
    void outputDue();
    // Whether this decoder's stereo output is what the DAC plays.
    bool feedsDac() const;
    // The description decoder's samples from pts on mixed into `mix` (frames stereo frames at
    // rate Hz), taken from its queue; its own lock is taken (after the main decoder's).
    void mixDescriptionInto(int64_t pts, int32_t* mix, size_t frames, unsigned rate);
    // Applies the dual-mono choice and the volume matrix to a chunk of samples (into mix).
    void mixChunk(const AvSamples& chunk, size_t from, size_t frames, int32_t* mix) const;

    const unsigned m_index;
    mutable std::mutex m_mutex;  // guards everything below; taken after an input's lock
    Settings m_settings;
    CodecSettings m_codecSettings[AUDIO_CODECS];
    StartSettings m_start;
    bool m_started;
    int m_trickRate;
    InjectedFailure m_failNextStart;
    bool m_listening;
    std::unique_ptr<PesAssembler> m_assembler;
    std::unique_ptr<AudioFramer> m_framer;
    PtsTracker m_tracker;
    std::deque<Frame> m_queue;
    unsigned m_queuedBytes;
    uint64_t m_nextDue;  // without a clock: chip time the next frame plays; 0 not running
    bool m_haveLastPts;
    uint64_t m_lastPts;
    uint64_t m_lastDuration;
    bool m_firstPtsSent;
    bool m_haveFormat;
    Status m_state;
    std::unique_ptr<AvDecoder> m_av;  // null: no decoder for the codec
    std::deque<AvSamples> m_pcm;      // decoded, waiting for their time
    size_t m_pcmOffset;               // frames of the first chunk already handed on
    bool m_havePlayedUpTo;
    uint64_t m_playedUpTo;            // the end of the last frame played
    std::vector<uint8_t> m_esBytes;   // an elementary stream's bytes not yet played
    size_t m_esOffset;                // those of them already decoded
    uint64_t m_esBase;                // the stream offset of m_esBytes[m_esOffset]
};

#endif
