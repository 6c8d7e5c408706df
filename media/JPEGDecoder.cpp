/*
 * Decodes a JPEG, read from a porting-layer file or from a byte block, into 32-bit pixels packed
 * row after row in the caller's buffer. Both public entries clear the abort flag, check their
 * arguments and end in the same decode(), which installs the matching source in libjpeg and then
 * runs one common path. A fatal libjpeg error, also one raised inside the source callbacks, jumps
 * back into decode(), which frees the decompressor and returns a result code. The abort flag is
 * polled while rows are converted, so an abort takes effect between rows and not inside a libjpeg
 * call.
 */
#include "media/JPEGDecoder.h"

#include "porting/system/zaz_filesystem.h"
#include "utilities/QuoltTracer.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace {

QuoltTracer s_tracer("jpeg", false);

const size_t kFileBufferSize = 32768;

// The standard part must stay the first member: libjpeg hands back a pointer to it, and fatalError
// casts that pointer to the whole structure to reach the jump buffer.
struct ErrorManager {
    jpeg_error_mgr standard;
    jmp_buf back;
};

// libjpeg requires that error_exit does not return to it. The message is formatted and traced
// before the jump, while the decompressor still exists.
void fatalError(j_common_ptr info) {
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    trace_output(&s_tracer, 2, 1, 0, trace_string("libjpeg: %s\n", message));
    longjmp(errors->back, 1);
}

// Takes the place of libjpeg's emit_message, so warnings are neither printed nor counted and the
// decode goes on after them.
void quietMessage(j_common_ptr, int) {}

// ---- The porting layer's file as the source ----

struct FileSource {
    // First member for the same reason as in ErrorManager: info->src points at it and is cast to
    // FileSource.
    jpeg_source_mgr manager;
    ZAZ_FsHandle file;
    JOCTET* buffer;
    // True until a read has delivered bytes; it tells an empty file from one that ends too early.
    bool atStart;
};

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void initFileSource(j_decompress_ptr info) { reinterpret_cast<FileSource*>(info->src)->atStart = true; }

boolean fillFileBuffer(j_decompress_ptr info) {
    FileSource* source = reinterpret_cast<FileSource*>(info->src);
    uint32_t count = 0;
    ZAZ_FsError result = ZAZ_FsRead(source->file, source->buffer, kFileBufferSize, &count);
    // Bytes that arrive together with the end-of-file result are still used. An empty read or
    // another error counts as the end of the data: fatal if nothing was read yet, otherwise only a
    // warning.
    if (count == 0 || (result != ZAZ_FS_OK && result != ZAZ_FS_END_OF_FILE)) {
        if (source->atStart) ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        // A made-up end-of-image marker lets libjpeg finish the picture with what it has. Further
        // calls at the end supply the same two bytes again.
        source->manager.next_input_byte = kEndOfImage;
        source->manager.bytes_in_buffer = 2;
        return TRUE;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = count;
    source->atStart = false;
    return TRUE;
}

// The skip may reach past the buffer, so whole buffers are dropped and refilled first. With 10000
// bytes left, a skip of 40000 drops them, reads 32768 more and steps over 30000, leaving 2768. At
// the end of the file each refill still gives two bytes, so the loop ends.
void skipFileData(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = info->src;
    while (count > long(source->bytes_in_buffer)) {
        count -= long(source->bytes_in_buffer);
        source->fill_input_buffer(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
}

void termSource(j_decompress_ptr) {}

void setJpegSourceToZazFile(j_decompress_ptr info, ZAZ_FsHandle file) {
    // The permanent pool lives until jpeg_destroy_decompress, which therefore also frees the
    // source and its read buffer on every way out of decode().
    if (info->src == nullptr) {
        info->src = static_cast<jpeg_source_mgr*>(info->mem->alloc_small(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(FileSource)));
        FileSource* source = reinterpret_cast<FileSource*>(info->src);
        source->buffer = static_cast<JOCTET*>(info->mem->alloc_small(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kFileBufferSize));
    }
    FileSource* source = reinterpret_cast<FileSource*>(info->src);
    source->manager.init_source = initFileSource;
    source->manager.fill_input_buffer = fillFileBuffer;
    source->manager.skip_input_data = skipFileData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = termSource;
    // An empty buffer makes libjpeg call fillFileBuffer before it looks at the first byte.
    source->manager.bytes_in_buffer = 0;
    source->manager.next_input_byte = nullptr;
    source->file = file;
}

// ---- A byte block as the source ----

void initMemorySource(j_decompress_ptr) {}

// The whole block is handed over at the start, so a request for more means that it ends too early.
// ERREXIT jumps away; the return only satisfies the signature.
boolean fillMemoryBuffer(j_decompress_ptr info) {
    ERREXIT(info, JERR_INPUT_EMPTY);
    return FALSE;
}

void skipMemoryData(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    if (size_t(count) > info->src->bytes_in_buffer) ERREXIT(info, JERR_INPUT_EMPTY);
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= size_t(count);
}

// The bytes are read in place, not copied, so the block must stay valid until the decode returns.
void setJpegSourceToMemory(j_decompress_ptr info, const unsigned char* bytes, unsigned length) {
    if (info->src == nullptr)
        info->src = static_cast<jpeg_source_mgr*>(info->mem->alloc_small(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    info->src->init_source = initMemorySource;
    info->src->fill_input_buffer = fillMemoryBuffer;
    info->src->skip_input_data = skipMemoryData;
    info->src->resync_to_restart = jpeg_resync_to_restart;
    info->src->term_source = termSource;
    info->src->bytes_in_buffer = length;
    info->src->next_input_byte = bytes;
}

// The smallest denominator of 1, 2, 4, 8 at which the picture fits the buffer; 0 when none does.
unsigned memoryDenominator(uint64_t width, uint64_t height, uint64_t bufferSize) {
    // Four bytes per pixel; halving both sides divides the need by four. A 4000x3000 picture needs
    // 48000000 bytes, so a buffer of 3686400 bytes (1280x720) gives 4, as 16 times the buffer is
    // the first product that covers it.
    uint64_t need = width * height * 4;
    if (bufferSize >= need) return 1;
    if (4 * bufferSize >= need) return 2;
    if (16 * bufferSize >= need) return 4;
    if (64 * bufferSize >= need) return 8;
    return 0;
}

}  // namespace

int JPEGDecoder::readAndDecode(const char* path, DecodedJPEG& picture, unsigned bufferSize, const USize& area, unsigned& denominator) {
    m_abort = false;
    if (path == nullptr || path[0] == 0) return FAILED;
    // The buffer must hold the whole display area; the product is formed in 64 bits so that a
    // large area cannot wrap round and pass.
    if (picture.pixels == nullptr || area.width <= 0 || area.height <= 0 || uint64_t(bufferSize) < uint64_t(area.width) * area.height * 4) return FAILED;
    ZAZ_FsHandle file = nullptr;
    if (ZAZ_FsOpenFile(path, ZAZ_FS_OPEN_READ, &file) != ZAZ_FS_OK || file == nullptr) return FAILED;
    // decode() catches libjpeg's jumps itself and returns normally, so the file is closed whatever
    // the result.
    int result = decode(file, nullptr, 0, picture, bufferSize, area, denominator);
    ZAZ_FsCloseFile(file);
    return result;
}

int JPEGDecoder::readAndDecodeMemory(const unsigned char* bytes, unsigned length, DecodedJPEG& picture, unsigned bufferSize, const USize& area) {
    m_abort = false;
    if (bytes == nullptr || length == 0) return FAILED;
    if (picture.pixels == nullptr || area.width <= 0 || area.height <= 0 || uint64_t(bufferSize) < uint64_t(area.width) * area.height * 4) return FAILED;
    unsigned denominator = 1;
    return decode(nullptr, bytes, length, picture, bufferSize, area, denominator);
}

// Only plain data lives in this frame across the long jump back from libjpeg's errors.
int JPEGDecoder::decode(void* file, const unsigned char* bytes, unsigned length, DecodedJPEG& picture, unsigned bufferSize, const USize& area,
                        unsigned& denominatorOut) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = fatalError;
    errors.standard.emit_message = quietMessage;
    // Returns 0 when set up and nonzero when fatalError jumps here. An error that follows an abort
    // request is reported as ABORTED.
    if (setjmp(errors.back) != 0) {
        jpeg_destroy_decompress(&info);
        return m_abort ? ABORTED : FAILED;
    }
    jpeg_create_decompress(&info);
    if (file != nullptr) setJpegSourceToZazFile(&info, static_cast<ZAZ_FsHandle>(file));
    else setJpegSourceToMemory(&info, bytes, length);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    // Four-component pictures are converted here: libjpeg gives them as CMYK.
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (cmyk) info.out_color_space = JCS_CMYK;
    info.dct_method = JDCT_IFAST;
    info.dither_mode = JDITHER_NONE;
    info.do_fancy_upsampling = FALSE;
    info.scale_num = 1;
    unsigned denominator = memoryDenominator(info.image_width, info.image_height, bufferSize);
    if (denominator == 0) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("%ux%u picture too large for %u bytes\n", info.image_width, info.image_height, bufferSize));
        jpeg_destroy_decompress(&info);
        return m_abort ? ABORTED : FAILED;
    }
    // Shrinks further until both sides fit the area: 4000x3000 for 1280x720 starts at 4, but 3000
    // exceeds 4 * 720 = 2880, so it becomes 8. Eight is the limit, so a huge picture may still be
    // larger than the area.
    while (denominator < 8 && (info.image_width > denominator * unsigned(area.width) || info.image_height > denominator * unsigned(area.height)))
        denominator *= 2;
    info.scale_denom = denominator;
    jpeg_start_decompress(&info);
    unsigned width = info.output_width;
    unsigned height = info.output_height;
    // libjpeg rounds the scaled size up: what does not fit the buffer is clipped.
    uint64_t capacity = bufferSize / 4;
    // Capacity is now in pixels, the smaller of the two limits. A 9x9 picture with an 8-byte
    // buffer gets 1/8, rounded up to 2x2; with room for two pixels, width 2 and height 1 are kept.
    if (capacity > picture.capacity / 4) capacity = picture.capacity / 4;
    unsigned keptWidth = uint64_t(width) <= capacity ? width : unsigned(capacity);
    unsigned keptHeight = keptWidth == 0 ? 0 : unsigned(uint64_t(height) * keptWidth <= capacity ? height : capacity / keptWidth);
    int components = info.output_components;
    JSAMPARRAY rows = info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, width * unsigned(components), info.rec_outbuf_height);
    // Set before the rows are read, so they describe the new picture even when the decode then
    // ends early.
    picture.width = keptWidth;
    picture.height = keptHeight;
    picture.regionLeft = picture.regionTop = 0;
    picture.regionRight = keptWidth;
    picture.regionBottom = keptHeight;
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        unsigned first = info.output_scanline;
        unsigned read = jpeg_read_scanlines(&info, rows, info.rec_outbuf_height);
        for (unsigned r = 0; r < read; ++r) {
            unsigned row = first + r;
            const JSAMPLE* in = rows[r];
            // Rows are packed at the kept width, without padding. Rows below the kept height are
            // still read, as jpeg_finish_decompress raises an error when rows are left over.
            uint32_t* out = row < keptHeight ? picture.pixels + size_t(row) * keptWidth : nullptr;
            for (unsigned x = 0; x < keptWidth && out != nullptr; ++x) {
                unsigned red, green, blue;
                if (cmyk) {
                    // Adobe's inverted CMYK: each channel times the black, as djpeg's -rgb does.
                    unsigned k = in[4 * x + 3];
                    // In inverted values 255 means no ink: a channel of 200 with a black of 128
                    // gives 200 * 128 / 255 = 100.
                    red = in[4 * x] * k / 255;
                    green = in[4 * x + 1] * k / 255;
                    blue = in[4 * x + 2] * k / 255;
                } else if (components == 1) {
                    red = green = blue = in[x];
                } else {
                    red = in[3 * x];
                    green = in[3 * x + 1];
                    blue = in[3 * x + 2];
                }
                out[x] = 0xFF000000u | (red << 16) | (green << 8) | blue;
                // Polled once per row, at its first pixel; rows that are not stored are covered by
                // the check after the loop.
                if (x == 0 && m_abort) {
                    jpeg_destroy_decompress(&info);
                    return ABORTED;
                }
            }
            if (out == nullptr && m_abort) {
                jpeg_destroy_decompress(&info);
                return ABORTED;
            }
        }
    }
    if (!jpeg_finish_decompress(&info)) {
        jpeg_destroy_decompress(&info);
        return FAILED;
    }
    jpeg_destroy_decompress(&info);
    // Written only on success, so after a failure or an abort the caller's value is unchanged.
    denominatorOut = denominator;
    return DECODED;
}
