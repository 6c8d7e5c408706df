/*
 * Feeds libjpeg from an AnySource and writes the decoded rows into an AnyMutableImage. decodeImage
 * claims the decoder and lends the source to decode, which sets up the error record, then the
 * source record, reads the header, settles the output size and creates the image before it pulls
 * the rows one by one. The static hooks get back to their own record through info->err and
 * info->src. A failure in a library call lands at the setjmp in decode and leaves through release,
 * so whatever must be cleaned up is kept in members or in the library's pools.
 */
#include "hal/JpegImageDecoder.h"

#include "hal/JpegMemory.h"

#include <jerror.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

// ---- Memory ----
// The hooks live beside the decoder, so that every program that decodes JPEG pictures has them.
namespace {
// A plain tally that orders no other data, so relaxed atomic operations are enough.
std::atomic<unsigned long> g_blocks{0};
}

extern "C" {

void* quolt_malloc(size_t size) {
    if (size == 0) return nullptr;
    // The callers are C code that cannot handle a C++ exception. A null result instead makes
    // libjpeg raise its own out-of-memory error, which arrives at errorExit.
    return new (std::nothrow) unsigned char[size];
}

void quolt_free(void* block) { delete[] static_cast<unsigned char*>(block); }

// libjpeg's small and large allocators (its jmemsys functions), which the library calls by these
// names: this program's definitions take their place.
void* jpeg_get_small(j_common_ptr, size_t size) {
    // Counted before the allocation is tried, so a request that ends in null counts too.
    g_blocks.fetch_add(1, std::memory_order_relaxed);
    return quolt_malloc(size);
}

void jpeg_free_small(j_common_ptr, void* object, size_t) { quolt_free(object); }

void* jpeg_get_large(j_common_ptr, size_t size) {
    g_blocks.fetch_add(1, std::memory_order_relaxed);
    return quolt_malloc(size);
}

void jpeg_free_large(j_common_ptr, void* object, size_t) { quolt_free(object); }

}

namespace hal {

unsigned long jpegBlocksAllocated() { return g_blocks.load(std::memory_order_relaxed); }

}  // namespace hal

namespace hal {

// ---- Errors ----

void JpegImageDecoder::ErrorManager::errorExit(j_common_ptr info) {
    // The cast holds only while pub is the first member: info->err is then also the address of the
    // whole record.
    ErrorManager* self = reinterpret_cast<ErrorManager*>(info->err);
    self->lastMessage = self->pub.msg_code;
    // The library relies on its error exit not returning. The value 1 makes the setjmp in decode
    // come back non-zero, which leads to release(Failed).
    longjmp(self->jump, 1);
}

void JpegImageDecoder::ErrorManager::emitMessage(j_common_ptr info, int level) {
    jpeg_error_mgr* err = info->err;
    // A negative level is a warning about damaged data. The first one is put out, later ones only
    // from trace level 3, but all are counted.
    if (level < 0) {
        if (err->num_warnings == 0 || err->trace_level >= 3) (*err->output_message)(info);
        err->num_warnings++;
    } else if (err->trace_level >= level) {
        (*err->output_message)(info);
    }
}

void JpegImageDecoder::ErrorManager::outputMessage(j_common_ptr info) {
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    // Warnings pass through here as well, so lastMessage can hold a code after a decode that
    // succeeded.
    reinterpret_cast<ErrorManager*>(info->err)->lastMessage = info->err->msg_code;
}

// ---- Source ----

JpegImageDecoder::SourceManager::SourceManager() : source(nullptr), buffer(new (std::nothrow) JOCTET[BUFFER_SIZE]) {
    std::memset(&pub, 0, sizeof pub);
}

JpegImageDecoder::SourceManager::~SourceManager() { delete[] buffer; }

void JpegImageDecoder::SourceManager::attach(j_decompress_ptr info, AnySource& from) {
    source = &from;
    pub.init_source = initSource;
    pub.fill_input_buffer = fillInputBuffer;
    pub.skip_input_data = skipInputData;
    pub.resync_to_restart = jpeg_resync_to_restart;
    pub.term_source = termSource;
    // An empty buffer makes the library call fillInputBuffer for its first byte.
    pub.next_input_byte = nullptr;
    pub.bytes_in_buffer = 0;
    info->src = &pub;
}

void JpegImageDecoder::SourceManager::initSource(j_decompress_ptr info) {
    SourceManager* self = reinterpret_cast<SourceManager*>(info->src);
    // A second try for a buffer that the constructor could not get. If it fails again,
    // fillInputBuffer answers FALSE and the header read does not succeed.
    if (self->buffer == nullptr) self->buffer = new (std::nothrow) JOCTET[BUFFER_SIZE];
    if (self->source == nullptr || self->source->init() != AnySource::Success) ERREXIT(info, JERR_FILE_READ);
}

boolean JpegImageDecoder::SourceManager::fillInputBuffer(j_decompress_ptr info) {
    SourceManager* self = reinterpret_cast<SourceManager*>(info->src);
    if (self->source == nullptr || self->buffer == nullptr) return FALSE;
    unsigned int got = 0;
    // Only the count of bytes decides what follows; a read that fails without delivering anything
    // is treated as the end of the data.
    self->source->read(self->buffer, BUFFER_SIZE, got);
    if (got == 0) {
        WARNMS(info, JWRN_JPEG_EOF);
        self->buffer[0] = 0xFF;
        self->buffer[1] = JPEG_EOI;
        got = 2;
    }
    self->pub.next_input_byte = self->buffer;
    self->pub.bytes_in_buffer = got;
    return TRUE;
}

void JpegImageDecoder::SourceManager::skipInputData(j_decompress_ptr info, long count) {
    SourceManager* self = reinterpret_cast<SourceManager*>(info->src);
    if (count <= 0) return;
    // Skips across refills: to skip 5000 bytes with 1000 in the buffer, 4000 remain after the
    // first round, and a refill of 4096 leaves 96 bytes to read. At the end of the source each
    // refill yields the two marker bytes, so the loop still finishes.
    while (size_t(count) > self->pub.bytes_in_buffer) {
        count -= long(self->pub.bytes_in_buffer);
        if (!fillInputBuffer(info)) {
            self->pub.bytes_in_buffer = 0;
            return;
        }
    }
    self->pub.next_input_byte += count;
    self->pub.bytes_in_buffer -= size_t(count);
}

void JpegImageDecoder::SourceManager::termSource(j_decompress_ptr info) {
    SourceManager* self = reinterpret_cast<SourceManager*>(info->src);
    // Reached through jpeg_finish_decompress only; destroying the decompressor does not call it,
    // which is why release calls done() itself.
    if (self->source != nullptr) self->source->done();
    self->pub.bytes_in_buffer = 0;
}

// ---- Decoder ----

JpegImageDecoder::JpegImageDecoder(unsigned long pixelBudget) : m_pixelBudget(pixelBudget), m_source(nullptr), m_inUse(false) {

    std::memset(&m_info, 0, sizeof m_info);
    std::memset(&m_error, 0, sizeof m_error);
    m_error.lastMessage = -666;
}

JpegImageDecoder::~JpegImageDecoder() {}

unsigned int JpegImageDecoder::scalingDenominator(unsigned int pictureWidth, unsigned int pictureHeight,
                                                  unsigned int requestedWidth, unsigned int requestedHeight) {
    // For a 1600 x 1200 picture and a request of 400 x 400, the widths tried are 1600, 800 and
    // 400, which gives 4 and a 400 x 300 result. The search ends at 8 even when the picture is
    // still larger than requested.
    unsigned int denominator = 1;
    while (denominator < 8 && (pictureWidth / denominator > requestedWidth || pictureHeight / denominator > requestedHeight))
        denominator *= 2;
    return denominator;
}

int JpegImageDecoder::release(int status) {
    // Also frees the pools the library allocated from, including the row buffer of decode. It may
    // run at any stage, since the library skips the work when its memory manager was never set up.
    jpeg_destroy_decompress(&m_info);
    if (m_source != nullptr) m_source->done();
    return status;
}

int JpegImageDecoder::decodeImage(AnySource& source, AnyMutableImage& image, const ImageProperties* requested,
                                  ImageFrameCallback, void*, void*) {
    // The library record, the jump buffer and the source pointer are members, so a nested call
    // would overwrite those of the decode in progress.
    if (m_inUse) return Failed;
    m_inUse = true;
    m_source = &source;
    int status = decode(image, requested);
    m_source = nullptr;
    m_inUse = false;
    return status;
}

int JpegImageDecoder::decode(AnyMutableImage& image, const ImageProperties* requested) {
    // jpeg_std_error fills in every handler, so the replacements below must follow it. The record
    // has to be in place before jpeg_create_decompress, which can already report an error.
    m_info.err = jpeg_std_error(&m_error.pub);
    m_error.pub.error_exit = ErrorManager::errorExit;
    m_error.pub.emit_message = ErrorManager::emitMessage;
    m_error.pub.output_message = ErrorManager::outputMessage;
    m_error.lastMessage = -666;
    // Must come before the first library call that can fail. After a jump only members are used,
    // because locals changed since the setjmp have no dependable value.
    if (setjmp(m_error.jump)) return release(Failed);
    jpeg_create_decompress(&m_info);
    // Follows jpeg_create_decompress, which clears the record and would wipe out the source
    // pointer.
    m_sourceManager.attach(&m_info, *m_source);
    if (jpeg_read_header(&m_info, TRUE) != JPEG_HEADER_OK) return release(Failed);
    bool wide = requested == nullptr || requested->colourModel() != zaze::ColourModel::ARGB4444;
    // ARGB8888 rows are the library's own blue, green, red and opaque alpha bytes (the same
    // colour conversion as to RGB, laid out as the little-endian words); ARGB4444 ones are
    // narrowed from RGB.
    m_info.out_color_space = wide ? JCS_EXT_BGRA : JCS_RGB;
    // jpeg_read_header sets default parameters, so the settings here come after it and before
    // jpeg_start_decompress, which acts on them.
    m_info.dct_method = JDCT_IFAST;
    m_info.do_fancy_upsampling = FALSE;
    m_info.dither_mode = JDITHER_NONE;
    // Full size is kept without a request, or when either requested side is 0.
    unsigned int denominator = 1;
    if (requested != nullptr && requested->width() != 0 && requested->height() != 0)
        denominator = scalingDenominator(m_info.image_width, m_info.image_height, unsigned(requested->width()),
                                         unsigned(requested->height()));
    m_info.scale_num = 1;
    m_info.scale_denom = denominator;
    // The decoded size against the budget, before anything of the picture's size is allocated;
    // the library's buffers (a progressive picture's coefficients are kept at full size) within
    // 16 bytes a pixel of it.
    unsigned long long pixels =
        (unsigned long long)(m_info.image_width / denominator) * (unsigned long long)(m_info.image_height / denominator);
    if (pixels > m_pixelBudget) return release(OutOfMemory);
    // The cap keeps the value within a 32-bit long. It is set before jpeg_start_decompress, where
    // the library allocates its large arrays.
    m_info.mem->max_memory_to_use = long(std::min<unsigned long long>(16ull * m_pixelBudget, 0x7FFFFFFFull));
    int horizontal = 0, vertical = 0;
    if (m_info.density_unit == 1) {
        // Dots per inch become dots per metre, rounded: 72 gives (720000 + 127) / 254 = 2835. Dots
        // per centimetre are multiplied by 100, and for other units both values stay 0.
        horizontal = (int(m_info.X_density) * 10000 + 127) / 254;
        vertical = (int(m_info.Y_density) * 10000 + 127) / 254;
    } else if (m_info.density_unit == 2) {
        horizontal = int(m_info.X_density) * 100;
        vertical = int(m_info.Y_density) * 100;
    }
    // The image is left alone until the header and the budget have been passed, so an earlier
    // failure keeps its old content.
    image.destroy();
    if (!image.create(int(m_info.image_width / denominator), int(m_info.image_height / denominator), horizontal, vertical,
                      wide ? zaze::ColourModel::ARGB8888 : zaze::ColourModel::ARGB4444, false))
        return release(OutOfMemory);
    if (!jpeg_start_decompress(&m_info)) return release(Failed);
    // One row from the library's image pool, freed with the decompressor even after a long jump.
    // output_width is final only once decompression has started.
    JSAMPARRAY line = (*m_info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&m_info), JPOOL_IMAGE,
                                                   m_info.output_width * m_info.output_components, 1);
    // The image size was rounded down while the library rounds up: 1001 pixels halved are 500 here
    // and 501 there. Such rows go through the buffer and are cut to the image's width.
    int width = image.width(), height = image.height();
    // A row as wide as the image is decoded straight into it.
    const bool straight = wide && int(m_info.output_width) == width;
    // Every row has to be read, also those below the image, because jpeg_finish_decompress reports
    // an error when rows are left over.
    while (m_info.output_scanline < m_info.output_height) {
        int row = int(m_info.output_scanline);
        unsigned char* out = row < height ? image.writePixels(0, row) : nullptr;
        JSAMPROW into = straight && out != nullptr ? reinterpret_cast<JSAMPROW>(out) : line[0];
        if (jpeg_read_scanlines(&m_info, &into, 1) != 1) return release(Failed);
        if (out == nullptr) continue;
        const JSAMPLE* pixels = line[0];
        if (wide) {
            if (!straight) std::memcpy(out, pixels, 4 * size_t(width));
            continue;
        }
        for (int x = 0; x < width; ++x, pixels += 3) {
            // Keeps the high four bits of each colour under an alpha of 15: red 0xAB, green 0xCD
            // and blue 0xEF give 0xFACE.
            uint16_t pixel = uint16_t(0xF000 | (pixels[0] >> 4) << 8 | (pixels[1] >> 4) << 4 | (pixels[2] >> 4));
            std::memcpy(out + 2 * x, &pixel, 2);
        }
    }
    // Ends the source through termSource, so release is not used here: it would call done() a
    // second time.
    jpeg_finish_decompress(&m_info);
    jpeg_destroy_decompress(&m_info);
    return Done;
}

}  // namespace hal
