#include "platform/chip/ContainerPlaybackFile.h"

#include "platform/chip/AvInput.h"
#include "platform/chip/PictureIndexer.h"
#include "platform/chip/VideoStreamInfo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstring>

namespace {

int writeStream(void* opaque, uint8_t* data, int size) {
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(opaque);
    out->insert(out->end(), data, data + size);
    return size;
}

unsigned chipVideoCodec(unsigned codec) {
    switch (codec) {
    case MEDIA_VIDEO_MPEG1: return VIDEO_CODEC_MPEG1;
    case MEDIA_VIDEO_MPEG2: return VIDEO_CODEC_MPEG2;
    case MEDIA_VIDEO_H264: return VIDEO_CODEC_H264;
    default: return VIDEO_CODEC_NONE;
    }
}

// Muxes the video and audio tracks of the described input into a transport stream; false when
// the muxer takes none of them.
bool transmux(AvInput& input, const MediaStream& description, std::vector<uint8_t>* out) {
    AVFormatContext* in = input.context();
    AVFormatContext* ts = nullptr;
    if (avformat_alloc_output_context2(&ts, nullptr, "mpegts", nullptr) < 0 || ts == nullptr) return false;
    const int kBufferBytes = 188 * 256;
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(kBufferBytes));
    AVIOContext* io = buffer != nullptr ? avio_alloc_context(buffer, kBufferBytes, 1, out, nullptr, writeStream, nullptr) : nullptr;
    std::vector<int> map(in->nb_streams, -1);
    bool ok = io != nullptr;
    if (ok) {
        ts->pb = io;
        ts->flags |= AVFMT_FLAG_CUSTOM_IO;
        for (size_t i = 0; i < description.tracks.size() && i < in->nb_streams; ++i) {
            const MediaTrack& track = description.tracks[i];
            if (track.kind == MediaTrack::KIND_OTHER) continue;
            AVStream* s = avformat_new_stream(ts, nullptr);
            if (s == nullptr || avcodec_parameters_copy(s->codecpar, in->streams[i]->codecpar) < 0) {
                ok = false;
                break;
            }
            s->codecpar->codec_tag = 0;
            s->id = static_cast<int>(track.id);
            s->time_base = in->streams[i]->time_base;
            map[i] = s->index;
        }
        ok = ok && ts->nb_streams > 0 && avformat_write_header(ts, nullptr) >= 0;
    }
    if (ok) {
        AVPacket* packet = av_packet_alloc();
        while (packet != nullptr && av_read_frame(in, packet) >= 0) {
            int target = packet->stream_index < static_cast<int>(map.size()) ? map[packet->stream_index] : -1;
            if (target >= 0 && (packet->dts != AV_NOPTS_VALUE || packet->pts != AV_NOPTS_VALUE)) {
                av_packet_rescale_ts(packet, in->streams[packet->stream_index]->time_base, ts->streams[target]->time_base);
                packet->stream_index = target;
                packet->pos = -1;
                // A packet the muxer refuses (timestamps out of order in a damaged file) is left out.
                av_interleaved_write_frame(ts, packet);
            }
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        av_write_trailer(ts);
    }
    if (io != nullptr) {
        avio_flush(io);
        av_freep(&io->buffer);
        avio_context_free(&io);
    } else {
        av_free(buffer);
    }
    avformat_free_context(ts);
    return ok && out->size() >= 188;
}

ContainerPlaybackFile* build(AvInput& input, bool withIndex, const std::string& rawPath, const uint8_t* rawData, size_t rawSize) {
    MediaStream description;
    if (!MediaProbe::describeInput(input, &description) || description.container == MEDIA_CONTAINER_FLV) return nullptr;
    std::vector<uint8_t> stream;
    if (description.container == MEDIA_CONTAINER_TS) {
        if (rawData != nullptr) {
            stream.assign(rawData, rawData + rawSize);
        } else {
            FILE* f = std::fopen(rawPath.c_str(), "rb");
            if (f == nullptr) return nullptr;
            uint8_t piece[65536];
            size_t got;
            while ((got = std::fread(piece, 1, sizeof piece, f)) > 0) stream.insert(stream.end(), piece, piece + got);
            std::fclose(f);
        }
        size_t start = 0;
        while (start < stream.size() && stream[start] != 0x47) ++start;
        stream.erase(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(start));
        stream.resize(stream.size() / 188 * 188);
    } else if (!transmux(input, description, &stream)) {
        return nullptr;
    }
    unsigned indexPid = 0;
    bool video = false;
    unsigned codec = VIDEO_CODEC_NONE;
    for (const MediaTrack& t : description.tracks) {
        if (t.kind == MediaTrack::KIND_VIDEO && !video) {
            indexPid = t.id;
            video = true;
            codec = chipVideoCodec(t.videoCodec);
        } else if (t.kind == MediaTrack::KIND_AUDIO && indexPid == 0) {
            indexPid = t.id;
        }
    }
    ContainerPlaybackFile* file = ContainerPlaybackFile::fromTransportStream(std::move(stream), withIndex ? indexPid : 0, video, codec);
    file->describeAs(description);
    return file;
}

}  // namespace

ContainerPlaybackFile* ContainerPlaybackFile::open(const std::string& path, bool withIndex) {
    AvInput input;
    if (!input.openFile(path)) return nullptr;
    return build(input, withIndex, path, nullptr, 0);
}

ContainerPlaybackFile* ContainerPlaybackFile::openMemory(const uint8_t* data, size_t size, const std::string& name, bool withIndex) {
    AvInput input;
    if (!input.openMemory(data, size, name)) return nullptr;
    return build(input, withIndex, name, data, size);
}

ContainerPlaybackFile* ContainerPlaybackFile::fromTransportStream(std::vector<uint8_t> packets, unsigned indexPid, bool indexVideo,
                                                                  unsigned videoCodec) {
    ContainerPlaybackFile* file = new ContainerPlaybackFile();
    file->m_stream = std::move(packets);
    if (indexPid != 0) file->buildIndex(indexPid, indexVideo, videoCodec);
    return file;
}

void ContainerPlaybackFile::buildIndex(unsigned pid, bool video, unsigned videoCodec) {
    PictureIndexer indexer(video, videoCodec);
    std::vector<NavigationEntry> entries;
    for (size_t at = 0; at + 188 <= m_stream.size(); at += 188) {
        const uint8_t* packet = m_stream.data() + at;
        if (packet[0] != 0x47 || ((((packet[1] & 0x1Fu) << 8) | packet[2]) != pid)) continue;
        NavigationEntry entry;
        if (indexer.packet(packet, at, &entry)) entries.push_back(entry);
    }
    if (!entries.empty()) m_index.reset(new NavigationIndex(std::move(entries)));
}

void ContainerPlaybackFile::bounds(uint64_t* first, uint64_t* end) {
    *first = 0;
    *end = m_stream.size();
}

long ContainerPlaybackFile::read(uint64_t offset, uint8_t* buffer, size_t size) {
    if (offset >= m_stream.size()) return 0;
    size_t count = std::min(size, static_cast<size_t>(m_stream.size() - offset));
    std::memcpy(buffer, m_stream.data() + offset, count);
    return static_cast<long>(count);
}
