/*
 * Cuts the subtitle tracks of Matroska and MP4 files into timed text packets by running
 * libavformat and libavcodec over an AnySource. A prototype answers canParse, and clone makes the
 * working parser, whose open connects the source through two callbacks and lists the subtitle
 * streams. readPacket then drives the rest: it opens a decoder when the selected track number
 * changes, demuxes until a packet gives text, and builds an SrtPacket in the caller's allocator. A
 * line that did not fit is kept in the parser and offered again on the next call, while a
 * successful seek or a track change drops it.
 */
#include "media/framework/ContainerSubtitleParser.h"

#include "media/framework/AnySource.h"
#include "media/framework/TextSubtitlePacket.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>
#include <new>

namespace Media {
namespace {

// The source answers 0 both at the end and on failure, so libavformat sees either one as the end
// of the file.
int readSource(void* opaque, uint8_t* buffer, int size) {
    AnySource* source = static_cast<AnySource*>(opaque);
    if (size <= 0) return 0;
    const uint32_t got = source->read(buffer, static_cast<uint32_t>(size));
    return got == 0 ? AVERROR_EOF : static_cast<int>(got);
}

// Answers the new absolute position, or -1. AVSEEK_SIZE asks for the length without moving, and
// AVSEEK_FORCE may be added to a mode, so it is masked off first. The relative modes are turned
// into an absolute offset here, which lets a negative target be refused before it is split into
// unsigned words.
int64_t seekSource(void* opaque, int64_t offset, int whence) {
    AnySource* source = static_cast<AnySource*>(opaque);
    uint32_t high = 0, low = 0;
    if ((whence & ~AVSEEK_FORCE) == AVSEEK_SIZE) return source->size(high, low) ? static_cast<int64_t>(joinWords(high, low)) : -1;
    int64_t target = offset;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: break;
    case SEEK_CUR:
        if (!source->tell(high, low)) return -1;
        target += static_cast<int64_t>(joinWords(high, low));
        break;
    case SEEK_END:
        if (!source->size(high, low)) return -1;
        target += static_cast<int64_t>(joinWords(high, low));
        break;
    default: return -1;
    }
    if (target < 0) return -1;
    const uint64_t at = static_cast<uint64_t>(target);
    return source->seek(highWord(at), lowWord(at), AnySource::FROM_START) ? target : -1;
}

const AVRational kMilliseconds = {1, 1000};

// Rescales a stream time or duration: 180000 in a base of 1/90000 gives 2000. Missing, negative
// and too large values become NO_TIME.
uint32_t milliseconds(int64_t value, AVRational base) {
    if (value == AV_NOPTS_VALUE || value < 0) return NO_TIME;
    const int64_t ms = av_rescale_q(value, base, kMilliseconds);
    return ms >= 0 && ms < int64_t(NO_TIME) ? static_cast<uint32_t>(ms) : NO_TIME;
}

// A time that much after another; NO_TIME past the last time the clock holds.
uint32_t later(uint32_t at, uint32_t by) {
    if (at == NO_TIME) return NO_TIME;
    // The sum is taken in 64 bits because a 32-bit one would wrap round to an early time.
    const uint64_t sum = uint64_t(at) + by;
    return sum < NO_TIME ? uint32_t(sum) : NO_TIME;
}

}  // namespace

ContainerSubtitleParser::~ContainerSubtitleParser() { close(); }

// Only the content decides. In MP4 the "ftyp" mark follows a four-byte box size, hence the offset
// of 4.
bool ContainerSubtitleParser::canParse(const char*, const uint8_t* header) {
    if (header == nullptr) return false;
    static const uint8_t kMatroska[] = {0x1A, 0x45, 0xDF, 0xA3};
    return std::memcmp(header, kMatroska, sizeof kMatroska) == 0 || std::memcmp(header + 4, "ftyp", 4) == 0;
}

AnyParser* ContainerSubtitleParser::clone(AnySource* source) {
    ContainerSubtitleParser* parser = new (std::nothrow) ContainerSubtitleParser();
    if (parser == nullptr) return nullptr;
    // A failed open may leave some contexts allocated; deleting the parser releases them through
    // close.
    if (!parser->open(source)) {
        delete parser;
        return nullptr;
    }
    return parser;
}

bool ContainerSubtitleParser::open(AnySource* source) {
    if (source == nullptr || !source->seek(0, 0, AnySource::FROM_START)) return false;
    // The source is borrowed: close does not delete it, and it must outlive the parser because the
    // callbacks read through it.
    m_source = source;
    unsigned char* buffer = static_cast<unsigned char*>(av_malloc(IO_BUFFER_SIZE));
    if (buffer == nullptr) return false;
    m_io = avio_alloc_context(buffer, IO_BUFFER_SIZE, 0, source, readSource, nullptr, seekSource);
    // Until the I/O context exists nothing else holds the buffer, so it is freed here.
    if (m_io == nullptr) {
        av_free(buffer);
        return false;
    }
    m_format = avformat_alloc_context();
    if (m_format == nullptr) return false;
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&m_format, nullptr, nullptr, nullptr) < 0) {
        // The context is freed on failure.
        m_format = nullptr;
        return false;
    }
    // Maps track numbers to stream indexes: with subtitles in streams 2 and 4, number 1 means
    // stream 4.
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        if (m_format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE) m_tracks.push_back(int(i));
    }
    m_packet = av_packet_alloc();
    return m_packet != nullptr && !m_tracks.empty();
}

void ContainerSubtitleParser::close() {
    avcodec_free_context(&m_codec);
    av_packet_free(&m_packet);
    // The format context goes before the I/O context it reads through. With custom I/O, closing
    // the input leaves that context and its buffer to be freed here, and the buffer is taken from
    // the context because libavformat may have replaced the one first given.
    if (m_format != nullptr) avformat_close_input(&m_format);
    if (m_io != nullptr) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    m_tracks.clear();
    m_chosen = m_stream = -1;
}

bool ContainerSubtitleParser::choose(int number) {
    avcodec_free_context(&m_codec);
    // Remembered even if the steps below fail, so that readPacket does not try an unusable track
    // again on each call.
    m_chosen = number;
    m_stream = -1;
    if (number < 0 || size_t(number) >= m_tracks.size()) return false;
    const int stream = m_tracks[size_t(number)];
    const AVCodecParameters* parameters = m_format->streams[stream]->codecpar;
    // Text tracks only: a picture track's rectangles hold no text.
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(parameters->codec_id);
    if (descriptor == nullptr || (descriptor->props & AV_CODEC_PROP_TEXT_SUB) == 0) return false;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (codec == nullptr) return false;
    m_codec = avcodec_alloc_context3(codec);
    if (m_codec == nullptr || avcodec_parameters_to_context(m_codec, parameters) < 0 || avcodec_open2(m_codec, codec, nullptr) < 0) {
        avcodec_free_context(&m_codec);
        return false;
    }
    m_codec->pkt_timebase = m_format->streams[stream]->time_base;
    // The chosen stream is set back to the default explicitly, since an earlier choice may have
    // discarded it.
    for (unsigned i = 0; i < m_format->nb_streams; ++i) m_format->streams[i]->discard = int(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    m_stream = stream;
    return true;
}

// For example, the ASS event "0,0,Default,,0,0,0,,Hi, {\i1}you" gives "Hi, you": the first eight
// commas end the leading fields, and later ones belong to the text.
std::string ContainerSubtitleParser::eventText(const char* ass, bool isAss) {
    std::string text;
    if (ass == nullptr) return text;
    const char* p = ass;
    if (isAss) {
        // ReadOrder, Layer, Style, Name, MarginL, MarginR, MarginV, Effect, then the text.
        for (int commas = 0; commas < 8 && *p != '\0'; ++p)
            if (*p == ',') ++commas;
    }
    for (; *p != '\0'; ++p) {
        if (isAss && *p == '{') {
            const char* end = std::strchr(p, '}');
            // An override block that is never closed drops the rest of the text.
            if (end == nullptr) break;
            p = end;
        } else if (isAss && *p == '\\' && (p[1] == 'N' || p[1] == 'n')) {
            text += '\n';
            ++p;
        } else if (isAss && *p == '\\' && p[1] == 'h') {
            text += ' ';
            ++p;
        } else if (*p != '\r') {
            text += *p;
        }
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

AnyRawPacket* ContainerSubtitleParser::readPacket(AnyParseParams* params, AnyMemoryAllocator* allocator) {
    if (m_format == nullptr || allocator == nullptr) return nullptr;
    int number = params != nullptr ? params->indexForType(STREAM_SUBTITLE) : -1;
    // Without a selection the first subtitle track is read.
    if (number < 0) number = 0;
    if (number != m_chosen) {
        m_pending = false;
        choose(number);
    }
    if (m_codec == nullptr) return nullptr;
    // The kept line goes first because its packet has already been consumed from the file; it
    // stays pending until the allocator has room.
    if (m_pending) {
        AnyRawPacket* packet = TextSubtitlePacket::make<SrtPacket>(allocator, reinterpret_cast<const uint8_t*>(m_pendingText.data()),
                                                                  uint32_t(m_pendingText.size()), m_pendingStart, m_pendingEnd);
        if (packet != nullptr) m_pending = false;
        return packet;
    }
    while (av_read_frame(m_format, m_packet) >= 0) {
        if (m_packet->stream_index != m_stream) {
            av_packet_unref(m_packet);
            continue;
        }
        const AVRational base = m_format->streams[m_stream]->time_base;
        const uint32_t at = milliseconds(m_packet->pts, base);
        const uint32_t length = m_packet->duration > 0 ? milliseconds(m_packet->duration, base) : NO_TIME;
        AVSubtitle subtitle;
        int got = 0;
        const int used = avcodec_decode_subtitle2(m_codec, &subtitle, &got, m_packet);
        // The times were read above because unref resets the packet's fields.
        av_packet_unref(m_packet);
        if (used < 0 || got == 0) continue;
        std::string text;
        for (unsigned i = 0; i < subtitle.num_rects; ++i) {
            const AVSubtitleRect* rect = subtitle.rects[i];
            const std::string line = rect->ass != nullptr ? eventText(rect->ass, true) : eventText(rect->text, false);
            if (line.empty()) continue;
            if (!text.empty()) text += '\n';
            text += line;
        }
        // Display times count from the packet's own time. With a packet at 10000, a start of 0 and
        // an end of 2500, the line runs from 10000 to 12500. Without a usable end the packet's
        // duration serves, and failing that the end equals the start. Ends are capped just below
        // NO_TIME so that they remain real times.
        const uint32_t start = later(at, subtitle.start_display_time);
        uint32_t end = start;
        if (start != NO_TIME && subtitle.end_display_time != 0 && subtitle.end_display_time != UINT32_MAX)
            end = std::min(later(at, subtitle.end_display_time), uint32_t(NO_TIME - 1));
        else if (start != NO_TIME && length != NO_TIME)
            end = std::min(later(at, length), uint32_t(NO_TIME - 1));
        // Freed before the checks below, so that skipped lines release their rectangles too.
        avsubtitle_free(&subtitle);
        if (text.empty() || start == NO_TIME) continue;
        AnyRawPacket* packet =
            TextSubtitlePacket::make<SrtPacket>(allocator, reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()), start, end);
        if (packet == nullptr) {
            m_pending = true;
            m_pendingText = text;
            m_pendingStart = start;
            m_pendingEnd = end;
        }
        return packet;
    }
    return nullptr;
}

bool ContainerSubtitleParser::seekTimeOffset(uint32_t ms) {
    if (m_format == nullptr) return false;
    // Stream -1 means the time is in AV_TIME_BASE units, so 1500 ms becomes 1500000. The backward
    // flag looks for a point at or before the time, so earlier lines may come first.
    if (av_seek_frame(m_format, -1, av_rescale(ms, AV_TIME_BASE, 1000), AVSEEK_FLAG_BACKWARD) < 0) return false;
    // Decoder state and the kept line belong to the old position.
    if (m_codec != nullptr) avcodec_flush_buffers(m_codec);
    m_pending = false;
    return true;
}

}  // namespace Media
