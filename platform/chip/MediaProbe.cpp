/*
 * Describes a media file or memory image as a container and a list of tracks, using what
 * libavformat finds. probeFile and probeMemory open an AvInput and hand it to describeInput, which
 * settles the container first, because the audio codec, the track number and some video details
 * depend on it, and then walks the streams. The result is built in a local MediaStream and copied
 * out at the end, so a failed probe leaves the caller's object as it was. describe turns a result
 * into text; cdxaUnwrap works apart from libavformat and copies the sector data out of a RIFF CDXA
 * file.
 */
#include "platform/chip/MediaProbe.h"

#include "platform/chip/AvInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Indexed by container number less one, so the order has to follow the MEDIA_CONTAINER values.
const char* const kContainerNames[] = {"ES",  "BES", "PES", "MPEG2-TS", "DSS-ES", "DSS-PES", "DVD VOB",
                                       "ASF", "AVI", "MPEG1", "MP4", "FLV", "MKV"};

bool named(const char* list, const char* name) {
    // libavformat names a demuxer by a comma-separated list of the formats it reads.
    std::string all = std::string(",") + list + ",";
    // The added commas make this a whole-word match: "mpeg" is not found in "mpegts" or
    // "mpegvideo", while "mp4" is found in "mov,mp4,m4a".
    return all.find(std::string(",") + name + ",") != std::string::npos;
}

unsigned containerOf(const AVFormatContext* format) {
    const char* name = format->iformat->name;
    if (named(name, "mpegts")) return MEDIA_CONTAINER_TS;
    if (named(name, "mpeg")) {
        // MPEG audio and video carry ids such as 0x1C0 and 0x1E0, which the mask rejects; an AC-3
        // track with id 0x80 passes and makes this a VOB.
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            // A DVD program stream carries its audio in private stream 1.
            if ((format->streams[i]->id & 0xFF00) == 0x0000 && format->streams[i]->id >= 0x80) return MEDIA_CONTAINER_VOB;
        }
        return MEDIA_CONTAINER_MPEG1;
    }
    if (named(name, "mp4") || named(name, "mov")) return MEDIA_CONTAINER_MP4;
    if (named(name, "matroska") || named(name, "webm")) return MEDIA_CONTAINER_MKV;
    if (named(name, "avi")) return MEDIA_CONTAINER_AVI;
    if (named(name, "asf")) return MEDIA_CONTAINER_ASF;
    if (named(name, "flv")) return MEDIA_CONTAINER_FLV;
    if (named(name, "wav")) return MEDIA_CONTAINER_WAV;
    static const char* const elementary[] = {"mp3", "aac", "ac3", "eac3", "mpegvideo", "h264", "dts", "m4v", "loas", "latm", "cavsvideo", "vc1"};
    for (const char* es : elementary) {
        if (named(name, es)) return MEDIA_CONTAINER_ES;
    }
    return MEDIA_CONTAINER_UNKNOWN;
}

unsigned videoCodecOf(AVCodecID id) {
    switch (id) {
    case AV_CODEC_ID_MPEG1VIDEO: return MEDIA_VIDEO_MPEG1;
    case AV_CODEC_ID_MPEG2VIDEO: return MEDIA_VIDEO_MPEG2;
    case AV_CODEC_ID_MPEG4: return MEDIA_VIDEO_MPEG4_PART2;
    case AV_CODEC_ID_H263: return MEDIA_VIDEO_H263;
    case AV_CODEC_ID_H264: return MEDIA_VIDEO_H264;
    case AV_CODEC_ID_VC1:
    case AV_CODEC_ID_WMV3: return MEDIA_VIDEO_VC1;
    case AV_CODEC_ID_CAVS: return MEDIA_VIDEO_AVS;
    default: return MEDIA_VIDEO_UNKNOWN;
    }
}

unsigned audioCodecOf(const AVCodecParameters* p, unsigned container) {
    bool he = p->profile == FF_PROFILE_AAC_HE || p->profile == FF_PROFILE_AAC_HE_V2;
    switch (p->codec_id) {
    case AV_CODEC_ID_MP1:
    case AV_CODEC_ID_MP2: return MEDIA_AUDIO_MPEG;
    case AV_CODEC_ID_MP3: return MEDIA_AUDIO_MP3;
    case AV_CODEC_ID_AAC: return he ? MEDIA_AUDIO_AAC_PLUS_ADTS : MEDIA_AUDIO_AAC;
    case AV_CODEC_ID_AAC_LATM: return he ? MEDIA_AUDIO_AAC_PLUS_LOAS : MEDIA_AUDIO_AAC_LOAS;
    case AV_CODEC_ID_AC3: return MEDIA_AUDIO_AC3;
    case AV_CODEC_ID_EAC3: return MEDIA_AUDIO_AC3_PLUS;
    case AV_CODEC_ID_DTS: return p->profile == FF_PROFILE_DTS_HD_MA || p->profile == FF_PROFILE_DTS_HD_HRA ? MEDIA_AUDIO_DTS_HD : MEDIA_AUDIO_DTS;
    case AV_CODEC_ID_PCM_DVD:
    case AV_CODEC_ID_PCM_BLURAY: return MEDIA_AUDIO_LPCM;
    default: break;
    }
    // The PCM ids lie together ahead of the first ADPCM id. The DVD and Blu-ray forms belong to
    // the same range, so the switch has to pick them out first.
    if (p->codec_id >= AV_CODEC_ID_FIRST_AUDIO && p->codec_id < AV_CODEC_ID_ADPCM_IMA_QT) {
        return container == MEDIA_CONTAINER_WAV ? MEDIA_AUDIO_PCM_WAV : MEDIA_AUDIO_PCM;
    }
    return MEDIA_AUDIO_UNKNOWN;
}

std::string fourccOf(uint32_t tag) {
    if (tag == 0) return std::string();
    std::string text;
    // The first character is in the lowest byte: 0x44495658 gives "XVID".
    for (unsigned i = 0; i < 4; ++i) text += static_cast<char>((tag >> (8 * i)) & 0xFF);
    return text;
}

int programOf(const AVFormatContext* format, unsigned stream) {
    for (unsigned p = 0; p < format->nb_programs; ++p) {
        const AVProgram* program = format->programs[p];
        for (unsigned i = 0; i < program->nb_stream_indexes; ++i) {
            if (program->stream_index[i] == stream) return static_cast<int>(program->id);
        }
    }
    // Streams outside any program share 0, so describeInput keeps them all when the container has
    // no programs.
    return 0;
}

}  // namespace

bool MediaProbe::describeInput(AvInput& input, MediaStream* out) {
    if (!input.findStreamInfo()) return false;
    AVFormatContext* format = input.context();
    MediaStream stream;
    stream.container = containerOf(format);
    if (stream.container == MEDIA_CONTAINER_UNKNOWN) return false;
    // libavformat counts this in microseconds and marks an unknown duration with a negative value,
    // which becomes 0.
    stream.durationMs = format->duration > 0 ? static_cast<uint64_t>(format->duration) / 1000 : 0;
    uint64_t sum = 0;
    bool haveProgram = false;
    int firstProgram = 0;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* s = format->streams[i];
        const AVCodecParameters* p = s->codecpar;
        int program = programOf(format, i);
        // The first stream fixes the program, and the walk ends at the first stream of another
        // one. 0 is a valid result of programOf, hence the separate flag.
        if (!haveProgram) {
            haveProgram = true;
            firstProgram = program;
        } else if (program != firstProgram) {
            break;
        }
        MediaTrack track = MediaTrack();
        track.program = static_cast<unsigned>(program);
        track.id = MediaProbe::trackPid(stream.container, i, static_cast<unsigned>(s->id));
        const char* name = avcodec_get_name(p->codec_id);
        track.codecName = name != nullptr ? name : "";
        track.bitRate = p->bit_rate > 0 ? static_cast<uint64_t>(p->bit_rate) : 0;
        sum += track.bitRate;
        // An unknown duration is negative and is skipped. With a time base of 1/90000, 180000
        // ticks become 2000 ms.
        if (s->duration > 0 && s->time_base.den != 0) {
            track.durationMs = static_cast<uint64_t>(av_rescale_q(s->duration, s->time_base, AVRational{1, 1000}));
        }
        track.frameCount = s->nb_frames > 0 ? static_cast<uint64_t>(s->nb_frames) : 0;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
            track.kind = MediaTrack::KIND_VIDEO;
            track.videoCodec = videoCodecOf(p->codec_id);
            track.width = static_cast<unsigned>(p->width);
            track.height = static_cast<unsigned>(p->height);
            AVRational rate = s->avg_frame_rate.num > 0 && s->avg_frame_rate.den > 0 ? s->avg_frame_rate : s->r_frame_rate;
            // In thousandths of a frame per second: 30000/1001 gives 29970.
            if (rate.num > 0 && rate.den > 0) track.frameRate = static_cast<unsigned>(av_rescale(rate.num, 1000, rate.den));
            if (stream.container == MEDIA_CONTAINER_AVI) track.fourcc = fourccOf(p->codec_tag);
            if (stream.container == MEDIA_CONTAINER_MKV && p->extradata != nullptr) {
                const char* mark = "DivXPlus";
                const uint8_t* data = p->extradata;
                size_t size = static_cast<size_t>(p->extradata_size);
                // Extradata is binary and may hold zero bytes, so it is searched by length and not
                // as a C string.
                track.divxPlus = std::search(data, data + size, mark, mark + std::strlen(mark)) != data + size;
            }
            const AVDictionaryEntry* title = av_dict_get(s->metadata, "title", nullptr, 0);
            if (title != nullptr && std::strstr(title->value, "DivXPlus") != nullptr) track.divxPlus = true;
        } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
            track.kind = MediaTrack::KIND_AUDIO;
            track.audioCodec = audioCodecOf(p, stream.container);
            track.sampleRate = static_cast<unsigned>(p->sample_rate);
            track.channels = static_cast<unsigned>(p->ch_layout.nb_channels);
        } else if (p->codec_type == AVMEDIA_TYPE_SUBTITLE) {
            track.kind = MediaTrack::KIND_SUBTITLE;
            const AVDictionaryEntry* language = av_dict_get(s->metadata, "language", nullptr, 0);
            // "und" is the ISO 639 code for undetermined, so such a track falls back on its title
            // and gets no language when it has none.
            if (language == nullptr || std::strcmp(language->value, "und") == 0) language = av_dict_get(s->metadata, "title", nullptr, 0);
            if (language != nullptr) track.language = language->value;
        } else {
            track.kind = MediaTrack::KIND_OTHER;
        }
        stream.tracks.push_back(track);
    }
    // Without an overall rate, the rates of the tracks listed above are added; a track of unknown
    // rate adds 0.
    stream.maxBitRate = format->bit_rate > 0 ? static_cast<uint64_t>(format->bit_rate) : sum;
    *out = stream;
    return true;
}

bool MediaProbe::probeFile(const std::string& path, MediaStream* stream) {
    AvInput input;
    return input.openFile(path) && describeInput(input, stream);
}

bool MediaProbe::probeMemory(const uint8_t* data, size_t size, const std::string& name, MediaStream* stream) {
    AvInput input;
    return input.openMemory(data, size, name) && describeInput(input, stream);
}

const char* MediaProbe::containerName(unsigned container) {
    // Number 0 and numbers past the table give "unknown" instead of reading outside it.
    if (container >= 1 && container <= sizeof kContainerNames / sizeof kContainerNames[0]) return kContainerNames[container - 1];
    return "unknown";
}

std::string MediaProbe::describe(const MediaStream& stream) {
    char line[256];
    std::snprintf(line, sizeof line, "%s duration %llu ms, %llu bit/s\n", containerName(stream.container),
                  static_cast<unsigned long long>(stream.durationMs), static_cast<unsigned long long>(stream.maxBitRate));
    std::string text = line;
    for (const MediaTrack& t : stream.tracks) {
        // The rate is split at the thousands, and the padding to three digits prints 25000 as
        // 25.000 and 23976 as 23.976.
        std::snprintf(line, sizeof line, "  track %u: %s %s %ux%u %u.%03u fps\n", t.id,
                      t.kind == MediaTrack::KIND_VIDEO ? "video" : t.kind == MediaTrack::KIND_AUDIO ? "audio" : "other",
                      t.codecName.c_str(), t.width, t.height, t.frameRate / 1000, t.frameRate % 1000);
        text += line;
    }
    return text;
}

bool MediaProbe::cdxaUnwrap(const std::string& path, std::vector<uint8_t>* data) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size test comes first because the signature checks read the first 12 bytes. A file that
    // cannot be opened reads as empty and ends here with false.
    if (file.size() < 44 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "CDXA", 4) != 0) return false;
    // Chunks after the form type: "fmt " then "data" with the raw sectors.
    size_t at = 12;
    while (at + 8 <= file.size()) {
        uint32_t length = file[at + 4] | (file[at + 5] << 8) | (file[at + 6] << 16) | (static_cast<uint32_t>(file[at + 7]) << 24);
        if (std::memcmp(file.data() + at, "data", 4) == 0) {
            size_t end = std::min(file.size(), at + 8 + static_cast<size_t>(length));
            data->clear();
            // Each raw sector is 2352 bytes: 24 of sync, header and subheader, then 2324 of data,
            // which are kept. Partial sectors are left out, so a chunk of 5000 bytes gives two
            // sectors, 4648 bytes.
            for (size_t sector = at + 8; sector + 2352 <= end; sector += 2352) {
                data->insert(data->end(), file.begin() + static_cast<std::ptrdiff_t>(sector + 24),
                             file.begin() + static_cast<std::ptrdiff_t>(sector + 24 + 2324));
            }
            return true;
        }
        // RIFF pads chunks to an even length: one of 17 bytes moves on by 8 + 17 + 1 = 26.
        at += 8 + length + (length & 1);
    }
    return false;
}

// A transport stream keeps its PIDs, apart from the reserved low ones and the null PID 0x1FFF. A
// program stream uses the low byte of the stream id, so 0x1C0 becomes 0xC0; that stays below
// 0x100, where the numbers made from the index begin, so the two cannot meet. The second stream of
// an MP4 gets 0x101.
unsigned MediaProbe::trackPid(unsigned container, unsigned index, unsigned id) {
    if (container == MEDIA_CONTAINER_TS && id >= 0x10 && id < 0x1FFF) return id;
    if ((container == MEDIA_CONTAINER_MPEG1 || container == MEDIA_CONTAINER_VOB) && (id & 0xFF) >= 0x10) return id & 0xFF;
    return 0x100 + index;
}
