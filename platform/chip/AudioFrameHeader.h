// AudioFrameHeader: reads the header of one audio frame of the formats the audio decoders take:
// MPEG audio layers I to III (ISO/IEC 11172-3, 13818-3), AC-3 and E-AC-3 (ATSC A/52), AAC in ADTS
// (ISO/IEC 13818-7) and AAC in LOAS/LATM (ISO/IEC 14496-3, with the AudioSpecificConfig of its
// StreamMuxConfig, including the explicit signalling of HE-AAC). Only the bytes given are read.
#ifndef PLATFORM_CHIP_AUDIOFRAMEHEADER_H
#define PLATFORM_CHIP_AUDIOFRAMEHEADER_H

#include <cstdint>

class AudioFrameHeader {
public:
    enum Format { FORMAT_MPEG = 0, FORMAT_AC3 = 1, FORMAT_EAC3 = 2, FORMAT_ADTS = 3, FORMAT_LOAS = 4 };
    enum Result { OK = 0, INVALID = 1, NEED_MORE = 2 };

    // LOAS frames may refer to the stream configuration of an earlier frame.
    struct LatmConfig {
        bool valid;
        unsigned sampleRate;      // the core rate
        unsigned outputRate;      // doubled by HE-AAC's spectral band replication
        unsigned channelConfiguration;
        unsigned objectType;
        unsigned subFrames;
    };

    struct Info {
        unsigned length;          // bytes of the whole frame
        unsigned sampleRate;      // of the decoded output
        unsigned samples;         // per frame, at the output rate
        unsigned channels;
        // MPEG audio: the mode (0 stereo, 1 joint stereo, 2 dual channel, 3 single channel).
        unsigned mpegMode;
        unsigned mpegLayer;
        // AC-3 and E-AC-3 audio coding mode, and the same coding for the AAC channel configuration:
        // 0 1+1, 1 1/0, 2 2/0, 3 3/0, 4 2/1, 5 3/1, 6 2/2, 7 3/2.
        unsigned acmod;
        bool lfe;
        bool dependent;           // an E-AC-3 dependent substream (part of the frame before it)
        bool heAac;               // LOAS with explicit spectral band replication
        bool configured;          // LOAS: a stream configuration is known for this frame
    };

    // Bytes needed before a header can be read.
    static unsigned minimumBytes(Format format);
    // Whether the bytes start with the format's sync word (at least 2 bytes, 3 for LOAS).
    static bool isSync(Format format, const uint8_t* data, unsigned available);
    // Reads the header at data. LOAS uses and updates config; the other formats ignore it.
    // NEED_MORE when more bytes of the frame are needed (LOAS configurations).
    static Result parse(Format format, const uint8_t* data, unsigned available, Info* info, LatmConfig* config);
    // The largest frame of any format, in bytes.
    enum { MAX_FRAME_BYTES = 8192 + 3 };

private:
    static Result parseMpeg(const uint8_t* p, unsigned available, Info* info);
    static Result parseAc3(const uint8_t* p, unsigned available, Info* info);
    static Result parseEac3(const uint8_t* p, unsigned available, Info* info);
    static Result parseAdts(const uint8_t* p, unsigned available, Info* info);
    static Result parseLoas(const uint8_t* p, unsigned available, Info* info, LatmConfig* config);
};

#endif
