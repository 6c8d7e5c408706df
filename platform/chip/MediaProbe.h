// MediaProbe: the chip kit's media probe. It reads the head of a media file (or of fetched
// network data) with libavformat and describes it: the container, the duration, the highest bit
// rate, and the tracks of the first programme in order, each with its id (the PID the playback
// engine delivers it on), kind, codec, picture size and frame rate, and the FourCC of AVI video.
// A VCD file (a RIFF "CDXA" wrapper of 2352-byte sectors) is reported as such; cdxaUnwrap gives
// the program stream inside it.
//
// Container numbers are the probe's own: 1 ES, 2 BES, 3 PES, 4 MPEG2-TS, 5 DSS-ES, 6 DSS-PES,
// 7 DVD VOB, 8 ASF, 9 AVI, 10 MPEG1 (program stream), 11 MP4, 12 FLV, 13 MKV, 14 WAV, 15 CDXA.
//
// Stateless; may be used from any thread.
#ifndef PLATFORM_CHIP_MEDIAPROBE_H
#define PLATFORM_CHIP_MEDIAPROBE_H

#include <cstdint>
#include <string>
#include <vector>

enum MediaContainer {
    MEDIA_CONTAINER_UNKNOWN = 0,
    MEDIA_CONTAINER_ES = 1,
    MEDIA_CONTAINER_BES = 2,
    MEDIA_CONTAINER_PES = 3,
    MEDIA_CONTAINER_TS = 4,
    MEDIA_CONTAINER_DSS_ES = 5,
    MEDIA_CONTAINER_DSS_PES = 6,
    MEDIA_CONTAINER_VOB = 7,
    MEDIA_CONTAINER_ASF = 8,
    MEDIA_CONTAINER_AVI = 9,
    MEDIA_CONTAINER_MPEG1 = 10,
    MEDIA_CONTAINER_MP4 = 11,
    MEDIA_CONTAINER_FLV = 12,
    MEDIA_CONTAINER_MKV = 13,
    MEDIA_CONTAINER_WAV = 14,
    MEDIA_CONTAINER_CDXA = 15
};

// Video codecs as the platform numbers them.
enum MediaVideoCodec {
    MEDIA_VIDEO_UNKNOWN = 0,
    MEDIA_VIDEO_MPEG1 = 1,
    MEDIA_VIDEO_MPEG2 = 2,
    MEDIA_VIDEO_MPEG4_PART2 = 3,
    MEDIA_VIDEO_H263 = 4,
    MEDIA_VIDEO_H264 = 5,
    MEDIA_VIDEO_VC1 = 6,
    MEDIA_VIDEO_AVS = 7
};

// Audio codecs as the platform numbers them.
enum MediaAudioCodec {
    MEDIA_AUDIO_UNKNOWN = 0,
    MEDIA_AUDIO_MPEG = 1,
    MEDIA_AUDIO_MP3 = 2,
    MEDIA_AUDIO_AAC = 3,
    MEDIA_AUDIO_AAC_LOAS = 4,
    MEDIA_AUDIO_AAC_PLUS_LOAS = 5,
    MEDIA_AUDIO_AAC_PLUS_ADTS = 6,
    MEDIA_AUDIO_AC3 = 7,
    MEDIA_AUDIO_AC3_PLUS = 8,
    MEDIA_AUDIO_DTS = 9,
    MEDIA_AUDIO_LPCM = 10,
    MEDIA_AUDIO_DTS_HD = 11,
    MEDIA_AUDIO_PCM_WAV = 12,
    MEDIA_AUDIO_PCM = 13,
    MEDIA_AUDIO_AVS = 14
};

class AvInput;

struct MediaTrack {
    enum Kind { KIND_VIDEO = 0, KIND_AUDIO = 1, KIND_OTHER = 2, KIND_SUBTITLE = 3 };
    int kind;
    unsigned id;            // the PID the playback engine delivers the track on
    unsigned program;       // the programme the track belongs to (0 when the container has none)
    unsigned videoCodec;    // MediaVideoCodec
    unsigned audioCodec;    // MediaAudioCodec
    std::string codecName;  // libavcodec's short name ("h264", "aac", ...)
    unsigned width;
    unsigned height;
    unsigned frameRate;     // thousandths of frames per second, 0 when unknown
    uint64_t frameCount;    // frames the container announces, 0 when unknown
    uint64_t durationMs;    // the track's duration, 0 when unknown
    unsigned sampleRate;
    unsigned channels;
    uint64_t bitRate;       // bits per second, 0 when unknown
    std::string fourcc;     // AVI video: the codec FourCC of its stream header
    bool divxPlus;          // Matroska: the track's codec private data names DivX Plus
    std::string language;   // subtitles: the container's language tag, else its title ("" for none)
};

struct MediaStream {
    unsigned container;  // MediaContainer
    uint64_t durationMs;
    uint64_t maxBitRate;  // bits per second: the container's, else the sum of the tracks'
    std::vector<MediaTrack> tracks;
};

class MediaProbe {
public:
    // False when the data is of no container libavformat reads (nothing is changed then).
    static bool probeFile(const std::string& path, MediaStream* stream);
    // The same over data in memory (the head of a network stream); name helps guess the format.
    static bool probeMemory(const uint8_t* data, size_t size, const std::string& name, MediaStream* stream);

    // Describes a demuxer opened by the caller: tracks[i] is the input's stream i.
    static bool describeInput(AvInput& input, MediaStream* stream);

    // The display name of a container number ("MP4"); "unknown" for any other number.
    static const char* containerName(unsigned container);
    // One line per track, for diagnostics.
    static std::string describe(const MediaStream& stream);

    // A RIFF "CDXA" file's user data (2324 bytes of each 2352-byte sector after its 24-byte head);
    // false when the file is no CDXA file.
    static bool cdxaUnwrap(const std::string& path, std::vector<uint8_t>* data);

    // The PID the playback engine uses for track `index` whose container id is `id`: the id for
    // transport and program streams, else 0x100 + the index.
    static unsigned trackPid(unsigned container, unsigned index, unsigned id);
};

#endif
