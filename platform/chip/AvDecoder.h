// AvDecoder: the chip's decoding of pictures and samples on a PC, one small wrapper over
// libavcodec (Debian: libavcodec-dev), with the conversions the outputs need: pictures into an
// A8R8G8B8 rectangle through libswscale, samples into interleaved signed 16-bit stereo through
// libswresample. The TS decoders feed it elementary-stream bytes as the PES brings them (the
// codec's own parser cuts them into packets, each with the timestamp of the PES it starts in);
// the container playback's files reach it the same way once muxed into a transport stream.
//
// The codec is the one the stream type names (the chip's codec code), never guessed from the
// data: a codec libavcodec lacks gives no decoder (create returns null) and the caller shows
// black. Errors in the data are counted, never fatal.
//
// The decoding mode of video (full, or key frames only) is the chip's: by default headless runs
// decode key frames only and the picture a screen composes is decoded in full from the last key
// frame when it is asked for; QUOLT_DECODE=full, a window or a test asks for full decoding.
#ifndef PLATFORM_CHIP_AVDECODER_H
#define PLATFORM_CHIP_AVDECODER_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVCodecParserContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

enum ChipVideoDecoding { CHIP_DECODE_KEY_FRAMES = 0, CHIP_DECODE_FULL = 1 };

// The chip's video decoding mode; the first read takes QUOLT_DECODE ("full" or "iframes").
void setChipVideoDecoding(ChipVideoDecoding mode);
ChipVideoDecoding chipVideoDecoding();

// The timestamp of a sample or picture without one.
const int64_t AV_NO_TIMESTAMP = -1;

// A decoded picture, shared between the decoder that presents it and the screens that compose it.
class AvPicture {
public:
    explicit AvPicture(AVFrame* frame);  // takes a reference of its own
    ~AvPicture();
    const AVFrame* frame() const { return m_frame; }
    int64_t pts() const;
    unsigned width() const;
    unsigned height() const;
    bool keyFrame() const;

    // Scales the part `sx, sy, sw, sh` of the picture (in its own pixels) into the rectangle
    // `dx, dy, dw, dh` of an A8R8G8B8 image (0xFFRRGGBB words, `stride` words a row), cut to
    // `cx0, cy0, cx1, cy1` of it; false when libswscale cannot convert it.
    bool scaleInto(int sx, int sy, int sw, int sh, uint32_t* image, unsigned stride, int dx, int dy, int dw, int dh,
                   int cx0, int cy0, int cx1, int cy1) const;

private:
    bool scaleHere(int sx, int sy, int sw, int sh, uint32_t* image, unsigned stride, int dx, int dy, int dw, int dh, int cx0, int cy0,
                   int cx1, int cy1) const;
    AvPicture(const AvPicture&) = delete;
    AvPicture& operator=(const AvPicture&) = delete;
    AVFrame* m_frame;
};

// Interleaved signed 16-bit stereo samples of one decoded frame.
struct AvSamples {
    int64_t pts;  // 90 kHz, AV_NO_TIMESTAMP when unknown
    unsigned sampleRate;
    unsigned sourceChannels;
    std::vector<int16_t> samples;  // left, right, left, right...
    size_t frames() const { return samples.size() / 2; }
};

class AvDecoder {
public:
    enum Kind { VIDEO, AUDIO };

    typedef std::function<void(const std::shared_ptr<AvPicture>&)> PictureOutput;
    typedef std::function<void(AvSamples&)> SampleOutput;

    struct Counters {
        uint64_t packets;       // cut by the parser and sent
        uint64_t decoded;       // pictures or sample frames out
        uint64_t errors;        // packets or frames the codec refused
    };

    // The decoder of a chip video codec (VideoCodec) or audio codec (AudioCodec); null when
    // libavcodec has none (its name is in `missing`).
    static std::unique_ptr<AvDecoder> createVideo(unsigned videoCodec, std::string* missing = nullptr);
    static std::unique_ptr<AvDecoder> createAudio(unsigned audioCodec, std::string* missing = nullptr);
    // Whether libavcodec decodes the chip video codec.
    static bool hasVideoCodec(unsigned videoCodec);
    // The libraries' own messages off (damaged streams are the decoders' counts, not lines on the
    // console); the container playback's reading of files shares it.
    static void quietLibraries();
    ~AvDecoder();

    Kind kind() const { return m_kind; }
    // Video: only key frames come out (the others are skipped unread).
    void setKeyFramesOnly(bool keyFramesOnly);
    // Sets one of the codec's own options (libavcodec's name); false when it has no such option
    // or refuses the value. Decoding goes on with the options as they are.
    bool setOption(const char* name, double value);
    bool keyFramesOnly() const { return m_keyFramesOnly; }

    // Stream bytes, `pts` (90 kHz, AV_NO_TIMESTAMP none) the timestamp of the PES they start.
    // Pictures or samples decoded are handed out in presentation order. With `keep`, the packets
    // from the last key frame on are kept (keptPackets) so a picture can be decoded in full later.
    void feed(const uint8_t* data, size_t size, int64_t pts, const PictureOutput& pictures, const SampleOutput& samples,
              bool keep = false);
    // The end of the stream: what the parser and the codec still hold comes out; decoding goes
    // on afresh with what follows.
    void drain(const PictureOutput& pictures, const SampleOutput& samples);
    // Forgets everything held (a flush, a discontinuity).
    void reset();

    const Counters& counters() const { return m_counters; }

    // The packets kept since the last key frame (video with keep).
    struct Packet {
        std::vector<uint8_t> data;  // followed by the zero bytes the codec's readers may read past
        size_t size;
        int64_t pts;
        int64_t dts;
        bool key;
    };
    const std::vector<Packet>& keptPackets() const { return m_kept; }
    // Drops the kept packets before the last key frame at or before `pts` (the picture presented).
    void trimKeptBefore(int64_t pts);
    // Decodes packets in full with a decoder of its own and returns the last picture whose
    // timestamp is at most `pts` (null when none).
    static std::shared_ptr<AvPicture> decodeUpTo(unsigned videoCodec, const std::vector<Packet>& packets, int64_t pts);

private:
    AvDecoder(Kind kind, unsigned chipCodec);
    bool open(int codecId);
    // The calls above as the decoding thread runs them (AvDecoder.cpp: the codecs need more stack
    // than the threads that deliver the streams have).
    bool openHere(int codecId);
    void sendPacketHere(const uint8_t* data, int size, int64_t pts, int64_t dts, const PictureOutput& pictures,
                        const SampleOutput& samples);
    static std::shared_ptr<AvPicture> decodeUpToHere(unsigned videoCodec, const std::vector<Packet>& packets, int64_t pts);
    void sendPacket(const uint8_t* data, int size, int64_t pts, int64_t dts, const PictureOutput& pictures,
                    const SampleOutput& samples);
    void receive(const PictureOutput& pictures, const SampleOutput& samples);
    void keepPacket(const uint8_t* data, int size, int64_t pts, int64_t dts, bool key);

    AvDecoder(const AvDecoder&) = delete;
    AvDecoder& operator=(const AvDecoder&) = delete;

    const Kind m_kind;
    const unsigned m_chipCodec;
    AVCodecContext* m_context;
    AVCodecParserContext* m_parser;
    AVPacket* m_packet;
    AVFrame* m_frame;
    SwrContext* m_resampler;
    int m_resamplerRate;
    uint64_t m_resamplerLayout;
    int m_resamplerFormat;
    bool m_keyFramesOnly;
    Counters m_counters;
    std::vector<Packet> m_kept;
    size_t m_keptBytes;
    std::vector<uint8_t> m_input;  // the bytes fed, with the zero padding the parser reads past
};

#endif
