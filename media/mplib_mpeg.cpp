// The MPEG half of mplib: the first MPEG audio frame header of a file, its bit rate, frame size
// and duration, with the frame count of a Xing, Info or VBRI header when one follows it.
#include "media/mplib.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Bit rates in kbit/s by index 0 to 15: 0 is free format (-1), 15 is not allowed (0).
const int kBitrates[6][16] = {
    {-1, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // MPEG-1 layer I
    {-1, 0, 0, 0, 64, 0, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},         // MPEG-1 layer II, not mono
    {-1, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 0, 0, 0, 0, 0},              // MPEG-1 layer II, mono
    {-1, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},       // MPEG-1 layer III
    {-1, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},      // MPEG-2 layer I
    {-1, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};          // MPEG-2 layers II and III

// The row is the header's version bit (0 MPEG-2, 1 MPEG-1) and the column its frequency index. The
// 0 in the last column marks the reserved index, which mp_decode_mpeg_header turns down.
const int kFrequencies[2][4] = {{22050, 24000, 16000, 0}, {44100, 48000, 32000, 0}};

const int kBlock = 4096;

// Eleven set bits: FF FB passes, FF D8 does not.
bool isSync(unsigned char first, unsigned char second) { return first == 0xFF && (second & 0xE0) == 0xE0; }

// The casts come before the shifts because a first byte of 0x80 or more would overflow a signed
// int. 00 00 01 2C gives 300.
uint32_t bigEndian(const unsigned char* b) { return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]; }

// Reads exactly size bytes or fails, looping because a source may return fewer than asked. After a
// failure the buffer may be partly overwritten.
bool readAt(const mp_source& source, int64_t position, unsigned char* buffer, size_t size) {
    if (source.seek(source.context, position, 0) < 0) return false;
    size_t done = 0;
    while (done < size) {
        long n = source.read(source.context, buffer + done, size - done);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// The position of the next sync pattern at or after start, or -1.
int64_t findSync(const mp_source& source, int64_t start) {
    unsigned char block[kBlock];
    for (int64_t at = start;;) {
        if (source.seek(source.context, at, 0) < 0) return -1;
        long n = source.read(source.context, block, kBlock);
        // One remaining byte cannot hold a pattern. Stopping here also ensures that each further
        // round moves forward by at least one byte.
        if (n < 2) return -1;
        for (long i = 0; i + 1 < n; ++i) {
            if (isSync(block[i], block[i + 1])) return at + i;
        }
        // The last byte may begin a pattern that the next block ends.
        at += n - 1;
    }
}

// The sizes of the version 1 and version 2 tags of the file (0 when absent).
void tagSizes(const mp_source& source, int64_t fileSize, int64_t& v1, int64_t& v2) {
    v1 = 0;
    v2 = 0;
    unsigned char b[10];
    if (fileSize >= 128 && readAt(source, fileSize - 128, b, 3) && std::memcmp(b, "TAG", 3) == 0) v1 = 128;
    if (readAt(source, 0, b, 10) && std::memcmp(b, "ID3", 3) == 0) {
        // Each size byte carries seven bits: 00 00 02 01 is 2 * 128 + 1 = 257, and the 10 bytes of
        // the tag header make it 267.
        int64_t size = ((int64_t(b[6] & 0x7F) << 21) | (int64_t(b[7] & 0x7F) << 14) | (int64_t(b[8] & 0x7F) << 7) | (b[9] & 0x7F)) + 10;
        // Bit 0x10 announces a footer, which the stored size does not include.
        if ((b[5] & 0x10) != 0) size += 10;
        v2 = size;
    }
}

}  // namespace

// Fills the record before judging it, so after a false result the fields may still have been
// overwritten. FF FB 90 00 decodes to MPEG-1 layer III, bit rate index 9 (128 kbit/s) and 44100
// Hz.
bool mp_decode_mpeg_header(const unsigned char b[4], mpeg_header* h) {
    if (!isSync(b[0], b[1])) return false;
    std::memset(h, 0, sizeof *h);
    h->syncword = 0xFFE;
    h->version = (b[1] >> 3) & 1;
    h->layer = (b[1] >> 1) & 3;
    h->protbit = b[1] & 1;
    h->bitrate = b[2] >> 4;
    h->samplingfreq = (b[2] >> 2) & 3;
    h->padbit = (b[2] >> 1) & 1;
    h->privbit = b[2] & 1;
    h->mode = b[3] >> 6;
    h->mode_ext = (b[3] >> 4) & 3;
    h->copyright = (b[3] >> 3) & 1;
    h->originalhome = (b[3] >> 2) & 1;
    h->emphasis = b[3] & 3;
    // A reserved layer or frequency, or a bit rate of free format or none, describes no frame
    // whose size could be computed.
    return h->layer != 0 && mp_get_frequency(h) > 0 && mp_get_bitrate(h) > 0;
}

// In kbit/s. Free format gives -1 and an invalid index or combination 0, so callers test for a
// value above 0. The channel mode matters only for MPEG-1 layer II, where mono has its own row.
int mp_get_bitrate(const mpeg_header* h) {
    if (h == nullptr || h->bitrate > 15 || h->layer < 1 || h->layer > 3) return 0;
    int table;
    if (h->version == 1) {
        if (h->layer == 3) table = 0;
        else if (h->layer == 2) table = h->mode == 3 ? 2 : 1;
        else table = 3;
    } else {
        table = h->layer == 3 ? 4 : 5;
    }
    return kBitrates[table][h->bitrate];
}

int mp_get_frequency(const mpeg_header* h) {
    if (h == nullptr || h->samplingfreq > 3) return 0;
    return kFrequencies[h->version & 1][h->samplingfreq];
}

int mp_get_samples_per_frame(const mpeg_header* h) {
    if (h == nullptr) return 0;
    if (h->layer == 3) return 384;
    if (h->layer == 2) return 1152;
    if (h->layer == 1) return h->version == 1 ? 1152 : 576;
    return 0;
}

int mp_calculate_frame_size(const mpeg_header* h) {
    int frequency = mp_get_frequency(h);
    int bitrate = mp_get_bitrate(h);
    int samples = mp_get_samples_per_frame(h);
    if (frequency <= 0 || bitrate <= 0 || samples == 0) return 0;
    int padding = h->padbit ? (h->layer == 3 ? 4 : 1) : 0;
    // The factor 125 turns kbit/s into bytes per second. At 1152 samples, 128 kbit/s and 44100 Hz
    // this is 18432000 / 44100 = 417, or 418 with padding.
    return padding + int(int64_t(samples) * 125 * bitrate / frequency);
}

int mp_calculate_frame_duration_ms(const mpeg_header* h) {
    int frequency = mp_get_frequency(h);
    if (frequency <= 0) return 0;
    // Rounded down to whole milliseconds: 1152 samples at 44100 Hz give 26.
    return int(int64_t(mp_get_samples_per_frame(h)) * 1000 / frequency);
}

// Tries each sync pattern in turn until one decodes and is followed by another at the computed
// distance. Null means that none qualified or that the result could not be allocated.
mpeg_header* mp_get_first_mpeg_header_from_source(const mp_source& source, int64_t fileSize) {
    unsigned char b[18];
    mpeg_header header;
    int64_t start = 0;
    int64_t found = -1;
    int frameSize = 0;
    for (;;) {
        int64_t at = findSync(source, start);
        if (at < 0) return nullptr;
        // Set before the checks, so that each continue resumes one byte after the rejected
        // candidate.
        start = at + 1;
        if (!readAt(source, at, b, 4) || !mp_decode_mpeg_header(b, &header)) continue;
        frameSize = mp_calculate_frame_size(&header);
        if (frameSize <= 0) continue;
        // Confirmed only by another sync pattern at the frame's end.
        if (!readAt(source, at + frameSize, b, 4) || !isSync(b[0], b[1])) continue;
        found = at;
        break;
    }
    int64_t offset = found + 4;
    // A Xing or Info header lies behind the layer III side information, whose length depends on
    // version and channels. For MPEG-1 stereo without a checksum that is 4 + 32 = 36 bytes from
    // the frame's start.
    if (header.layer == 1) offset += header.version == 1 ? (header.mode == 3 ? 17 : 32) : (header.mode == 3 ? 9 : 17);
    // A protection bit of 0 means that a 16-bit checksum follows the header.
    if (header.protbit == 0) offset += 2;
    // Bit 0 of the flags says that a frame count is present; without it the next four bytes mean
    // something else.
    if (readAt(source, offset, b, 12) && (std::memcmp(b, "Xing", 4) == 0 || std::memcmp(b, "Info", 4) == 0) && (b[7] & 1) != 0)
        header.frames = bigEndian(b + 8);
    // A VBRI header sits at a fixed 36 bytes from the frame's start, whatever the mode, with its
    // frame count at byte 14.
    if (header.frames == 0 && readAt(source, found + 36, b, 18) && std::memcmp(b, "VBRI", 4) == 0) header.frames = bigEndian(b + 14);
    int frequency = mp_get_frequency(&header);
    if (header.frames != 0) {
        // Computed in 64 bits, since frames times samples can exceed 32. 10000 frames of 1152
        // samples at 44100 Hz last 261 seconds.
        header.duration = frequency > 0 ? unsigned(uint64_t(header.frames) * mp_get_samples_per_frame(&header) / frequency) : 0;
    } else {
        int64_t v1 = 0, v2 = 0;
        tagSizes(source, fileSize, v1, v2);
        // Without a frame count the first frame's bit rate is taken for the whole file. 4000000
        // bytes without tags at 128 kbit/s are 4000000 / 16000 = 250 seconds.
        int64_t size = fileSize - v1 - v2;
        int bitrate = mp_get_bitrate(&header);
        header.duration = (size > 0 && bitrate > 0) ? unsigned(size / (int64_t(bitrate) * 125)) : 0;
    }
    mpeg_header* result = static_cast<mpeg_header*>(mplib_xmalloc(sizeof(mpeg_header)));
    if (result != nullptr) *result = header;
    return result;
}

// The handle stays open and remains the caller's, but its read position is moved.
mpeg_header* mp_get_first_mpeg_header_from_fd(ZAZ_FsHandle handle, int64_t fileSize) {
    if (handle == nullptr) return nullptr;
    return mp_get_first_mpeg_header_from_source(mp_source_from_fd(handle), fileSize);
}

mpeg_header* mp_get_first_mpeg_header_from_file(const char* path) {
    if (path == nullptr || path[0] == 0) return nullptr;
    ZAZ_FsStatBuffer info;
    if (ZAZ_FsStatFile(path, &info) != ZAZ_FS_OK) return nullptr;
    ZAZ_FsHandle handle = nullptr;
    if (ZAZ_FsOpenFile(path, ZAZ_FS_OPEN_READ, &handle) != ZAZ_FS_OK || handle == nullptr) return nullptr;
    // The high half is widened before the shift so that sizes of 4 GB and more survive.
    mpeg_header* header = mp_get_first_mpeg_header_from_fd(handle, (int64_t(info.sizeHigh) << 32) | info.sizeLow);
    ZAZ_FsCloseFile(handle);
    return header;
}

const char* mp_get_str_version(const mpeg_header* h) {
    if (h == nullptr) return "undefined";
    return h->version == 1 ? "MPEG 1" : h->version == 0 ? "MPEG 2" : "undefined";
}

const char* mp_get_str_layer(const mpeg_header* h) {
    if (h == nullptr) return "undefined";
    switch (h->layer) {
    case 1: return "Layer III";
    case 2: return "Layer II";
    case 3: return "Layer I";
    default: return "undefined";
    }
}

// The caller owns this string, unlike the constant ones from the other mp_get_str_ functions here.
// The longest table value, "448 kBit/s", fills the 11 bytes exactly with its NUL.
char* mp_get_str_bitrate(const mpeg_header* h) {
    char* text = static_cast<char*>(mplib_xmalloc(11));
    if (text != nullptr) std::snprintf(text, 11, "%d kBit/s", mp_get_bitrate(h));
    return text;
}

const char* mp_get_str_samplingfreq(const mpeg_header* h) {
    // Rows and columns follow kFrequencies, without the reserved column.
    static const char* const names[2][3] = {{"22050 Hz", "24000 Hz", "16000 Hz"}, {"44100 Hz", "48000 Hz", "32000 Hz"}};
    if (h == nullptr || h->version > 1 || h->samplingfreq > 2) return "undefined";
    return names[h->version][h->samplingfreq];
}

const char* mp_get_str_mode(const mpeg_header* h) {
    static const char* const names[4] = {"Stereo", "Joint-Stereo", "Dual-Channel", "Mono"};
    if (h == nullptr || h->mode > 3) return "undefined";
    return names[h->mode];
}
