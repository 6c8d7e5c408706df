/*
 * Opens a libavformat demuxer either on a path or on caller-owned bytes, which the demuxer then
 * reads through two callbacks sharing one cursor. An object holds at most one open demuxer, so
 * stream information can be read only after an open has succeeded. The destructor releases
 * whatever a successful or half-finished open left behind.
 */
#include "platform/chip/AvInput.h"

#include "platform/chip/AvDecoder.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

void quietLibraries() { AvDecoder::quietLibraries(); }

int readMemory(void* opaque, uint8_t* buffer, int size) {
    AvInput::Memory* r = static_cast<AvInput::Memory*>(opaque);
    size_t left = r->size - r->position;
    if (left == 0) return AVERROR_EOF;
    // A short read near the end is normal: with 100 bytes left and 32768 asked for, 100 are
    // returned and the next call reports the end.
    size_t count = std::min(left, static_cast<size_t>(size));
    std::memcpy(buffer, r->data + r->position, count);
    r->position += count;
    return static_cast<int>(count);
}

int64_t seekMemory(void* opaque, int64_t offset, int whence) {
    AvInput::Memory* r = static_cast<AvInput::Memory*>(opaque);
    // AVSEEK_FORCE is a flag that may be combined with whence, so it is masked off before
    // comparing.
    int how = whence & ~AVSEEK_FORCE;
    if (how == AVSEEK_SIZE) return static_cast<int64_t>(r->size);
    int64_t base = 0;
    if (how == SEEK_CUR) {
        base = static_cast<int64_t>(r->position);
    } else if (how == SEEK_END) {
        base = static_cast<int64_t>(r->size);
    } else if (how != SEEK_SET) {
        return -1;
    }
    int64_t target = base + offset;
    // The end itself is a valid target: for 1000 bytes, SEEK_END with -100 gives 900, and offset 0
    // gives 1000, where the next read returns AVERROR_EOF.
    if (target < 0 || target > static_cast<int64_t>(r->size)) return -1;
    r->position = static_cast<size_t>(target);
    return target;
}

}  // namespace

AvInput::~AvInput() {
    // The demuxer goes first because it reads through m_io, which custom I/O leaves for us to
    // free.
    if (m_format != nullptr) avformat_close_input(&m_format);
    if (m_io != nullptr) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

bool AvInput::openFile(const std::string& path) {
    quietLibraries();
    if (m_format != nullptr) return false;
    return avformat_open_input(&m_format, path.c_str(), nullptr, nullptr) >= 0;
}

bool AvInput::openMemory(const uint8_t* data, size_t size, const std::string& name) {
    quietLibraries();
    if (m_format != nullptr || data == nullptr || size == 0) return false;
    m_memory = Memory{data, size, 0};
    const int kBufferBytes = 32768;
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(kBufferBytes));
    if (buffer == nullptr) return false;
    m_io = avio_alloc_context(buffer, kBufferBytes, 0, &m_memory, readMemory, nullptr, seekMemory);
    if (m_io == nullptr) {
        // No context owns the buffer yet; from here on the destructor frees it through m_io.
        av_free(buffer);
        return false;
    }
    AVFormatContext* format = avformat_alloc_context();
    if (format == nullptr) return false;
    format->pb = m_io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure libavformat frees the context it was given.
    if (avformat_open_input(&format, name.c_str(), nullptr, nullptr) < 0) return false;
    m_format = format;
    return true;
}

bool AvInput::findStreamInfo() { return m_format != nullptr && avformat_find_stream_info(m_format, nullptr) >= 0; }
