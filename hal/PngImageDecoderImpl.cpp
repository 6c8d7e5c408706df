/*
 * Decodes one PNG or APNG through libpng, frame by frame. decodeImage copies the whole file into
 * memory and decodes frame 0; decodeNextFrame later decodes the others from that copy. Every
 * frame, a still picture included, takes the same path: startDecoding, readHeader, decodeRows and
 * finish, with m_state refusing any step out of order. A still picture is decoded straight into
 * the caller's image, while animation frames are combined on m_canvas and copied to the caller's
 * image when complete.
 */
#include "hal/PngImageDecoderImpl.h"

#include "hal/ARGB8888ColourAPI.h"
#include "utilities/StepClock.h"

#include <climits>
#include <cstring>
#include <new>

namespace hal {

namespace {

// Ancillary chunks the decoder has no use for.
const png_byte kDiscarded[] = "bKGD\0cHRM\0gAMA\0hIST\0sBIT\0tEXt\0tIME\0zTXt";

}  // namespace

PngImageDecoderImpl::PngImageDecoderImpl()
    : m_state(IDLE), m_source(nullptr), m_png(nullptr), m_info(nullptr), m_requested(nullptr), m_animated(false),
      m_passes(0), m_remainingPasses(0), m_remainingRows(0), m_frameCounter(0), m_frameDelay(0), m_numberOfFrames(1),
      m_frameWidth(0), m_frameHeight(0), m_fileLength(0), m_target(nullptr), m_pendingDispose(ApngDemuxer::DISPOSE_NONE),
      m_callback(nullptr), m_first(nullptr), m_second(nullptr), m_lastFrameTime(0) {
    m_lastError[0] = '\0';
}

PngImageDecoderImpl::~PngImageDecoderImpl() { abort(); }

int PngImageDecoderImpl::initialize() { return m_mutex.initialise() ? Done : OutOfMemory; }

// ---- Library hooks ----

png_voidp PngImageDecoderImpl::allocate(png_structp, png_alloc_size_t size) {
    // Reports failure as null, as libpng expects of an allocator; an exception must not travel
    // through its C frames.
    return new (std::nothrow) unsigned char[size];
}

void PngImageDecoderImpl::release(png_structp, png_voidp block) { delete[] static_cast<unsigned char*>(block); }

// Must not return, since libpng does not expect to go on after an error. The message is copied
// first, and the jump then lands in the method that last called setjmp. Each method that calls
// fallible library functions therefore sets its own jump point or runs under its caller's.
void PngImageDecoderImpl::error(png_structp png, png_const_charp message) {
    PngImageDecoderImpl* self = static_cast<PngImageDecoderImpl*>(png_get_error_ptr(png));
    if (self != nullptr && message != nullptr) {
        std::strncpy(self->m_lastError, message, sizeof self->m_lastError - 1);
        self->m_lastError[sizeof self->m_lastError - 1] = '\0';
    }
    png_longjmp(png, 1);
}

void PngImageDecoderImpl::warning(png_structp, png_const_charp) {}

void PngImageDecoderImpl::readData(png_structp png, png_bytep data, size_t length) {
    PngImageDecoderImpl* self = static_cast<PngImageDecoderImpl*>(png_get_io_ptr(png));
    AnySource* source = self == nullptr ? nullptr : self->m_source;
    if (source == nullptr) png_error(png, "SHOULD NOT BE HERE: reading from NULL source!");
    unsigned int got = 0;
    AnySource::Status status = length > UINT_MAX ? AnySource::BadParameter : source->read(data, unsigned(length), got);
    // libpng has no way to learn of a short read, so fewer bytes than asked for count as an error.
    if (status == AnySource::Success && got != length) status = AnySource::EndOfData;
    if (status != AnySource::Success) png_error(png, AnySource::statusText(status));
}

// ---- Row decoder ----

int PngImageDecoderImpl::fail(int status) {
    // Clearing the pointer keeps a later abort from calling done() a second time. The libpng
    // structures stay allocated until destroyDecodingStructures runs, and the FAILED state makes
    // the decoding steps refuse until abort returns it to IDLE.
    if (m_source != nullptr) m_source->done();
    m_source = nullptr;
    m_state = FAILED;
    return status;
}

int PngImageDecoderImpl::createDecodingStructures() {
    m_png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, this, error, warning, this, allocate, release);
    if (m_png == nullptr) return OutOfMemory;
    m_info = png_create_info_struct(m_png);
    if (m_info == nullptr) return OutOfMemory;
    if (setjmp(png_jmpbuf(m_png))) return Failed;
    png_set_read_fn(m_png, this, readData);
    // Each name takes five bytes, four letters and a zero; the count must match the 8 names in
    // kDiscarded.
    png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, kDiscarded, 8);
    return Done;
}

// Can be called repeatedly and on half-built structures, because null pointers are skipped and
// both are null afterwards.
void PngImageDecoderImpl::destroyDecodingStructures() {
    if (m_png != nullptr) png_destroy_read_struct(&m_png, m_info != nullptr ? &m_info : nullptr, nullptr);
    m_png = nullptr;
    m_info = nullptr;
}

// Moves IDLE to STARTED. From there the states run HEADER_READ, IN_PASS, PASS_COMPLETE between
// interlace passes, IMAGE_COMPLETE and, through finish, back to IDLE. The source is borrowed and
// must live until finish, fail or abort lets go of it.
int PngImageDecoderImpl::startDecoding(AnySource& source, const ImageProperties* requested) {
    if (m_state != IDLE) return Failed;
    m_source = &source;
    m_requested = requested;
    if (source.init() != AnySource::Success) return fail(SourceFailed);
    int status = createDecodingStructures();
    if (status != Done) return fail(status);
    m_state = STARTED;
    return Done;
}

int PngImageDecoderImpl::readHeader() {
    if (m_state != STARTED) return Failed;
    png_byte signature[8];
    unsigned int got = 0;
    // The signature is read past libpng so that a file of another kind gives NotDecodable instead
    // of a general library failure.
    if (m_source->read(signature, 8, got) != AnySource::Success || got != 8) return fail(SourceFailed);
    if (png_sig_cmp(signature, 0, 8) != 0) return fail(NotDecodable);
    return readInfo();
}

int PngImageDecoderImpl::readInfo() {
    // A libpng error anywhere below, setUpOutput and buildPalette included, comes back here. Only
    // members are used after the jump, as locals changed since setjmp would have no reliable
    // value.
    if (setjmp(png_jmpbuf(m_png))) return fail(Failed);
    // The 8 signature bytes are already consumed; without this the library would look for them
    // again and reject the file.
    png_set_sig_bytes(m_png, 8);
    png_read_info(m_png, m_info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(m_png, m_info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    if (depth < 1 || depth > 16) return fail(NotDecodable);
    // Gives 1 for a plain picture and 7 for an interlaced one. It also makes the library accept
    // full-height rows in each pass, which is what startPass and decodeRows count on.
    int passes = png_set_interlace_handling(m_png);
    if (passes != 1 && passes != 7) return fail(NotDecodable);
    m_passes = m_remainingPasses = passes;
    m_frameWidth = width;
    m_frameHeight = height;
    int status = setUpOutput();
    if (status != Done) return fail(status);
    // Makes the transformations chosen in setUpOutput count in the row size checked below: ten RGB
    // pixels take 30 bytes in the file but 40 as ARGB8888.
    png_read_update_info(m_png, m_info);
    // The rows the library writes must be the rows of the image.
    if (png_get_rowbytes(m_png, m_info) != size_t(m_properties->rowlen())) return fail(Failed);
    m_state = HEADER_READ;
    return Done;
}

// Called within readInfo, under its jump point.
int PngImageDecoderImpl::setUpOutput() {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(m_png, m_info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    bool hasTransparency = png_get_valid(m_png, m_info, PNG_INFO_tRNS) != 0;
    bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0;
    bool hasPalette = png_get_valid(m_png, m_info, PNG_INFO_PLTE) != 0;
    // A tRNS grey beyond the levels of the depth matches no pixel (the library would take its low
    // bits).
    png_color_16p grey = nullptr;
    // At depth 2 the greys are 0 to 3. A tRNS grey of 5 has the low bits 01 and would wrongly make
    // grey 1 transparent.
    if (hasTransparency && colourType == PNG_COLOR_TYPE_GRAY && depth < 16 &&
        png_get_tRNS(m_png, m_info, nullptr, nullptr, &grey) != 0 && grey != nullptr &&
        unsigned(grey->gray) > (1u << depth) - 1)
        hasTransparency = false;
    png_uint_32 xRes = 0, yRes = 0;
    int unit = 0;
    int horizontal = 0, vertical = 0;
    // Resolutions in an unknown unit, or too large for an int, are left at 0.
    if (png_get_pHYs(m_png, m_info, &xRes, &yRes, &unit) != 0 && unit == PNG_RESOLUTION_METER) {
        horizontal = xRes > INT_MAX ? 0 : int(xRes);
        vertical = yRes > INT_MAX ? 0 : int(yRes);
    }
    bool argbWanted = m_requested != nullptr && m_requested->colourModel() == zaze::ColourModel::ARGB8888;
    // Grey and palette pictures stay at one byte a pixel unless ARGB8888 was requested; RGB and
    // grey with alpha always become ARGB8888.
    bool clut8 = !argbWanted && (colourType == PNG_COLOR_TYPE_GRAY || (colourType == PNG_COLOR_TYPE_PALETTE && hasPalette));
    m_properties.reset(new (std::nothrow) ImageProperties(int(width), int(height), horizontal, vertical,
                                                          clut8 ? zaze::ColourModel::CLUT8 : zaze::ColourModel::ARGB8888,
                                                          hasTransparency || hasAlpha));
    if (!m_properties) return OutOfMemory;
    if (clut8) {
        int status = buildPalette(colourType, depth);
        if (status != Done) return status;
        // The properties only point at the palette, which m_palette still owns; decodeFrame clears
        // this pointer before it gives the palette away.
        m_properties->usePalette(m_palette.get());
        // Spreads small pixels to one byte each without scaling them, so a 2-bit grey of 2 stays
        // index 2 and finds level 170 in the palette from buildPalette.
        if (depth < 8) png_set_packing(m_png);
        if (depth == 16) png_set_strip_16(m_png);
        return Done;
    }
    m_palette.reset();
    if (depth == 16) png_set_strip_16(m_png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(m_png);
    } else if ((colourType & PNG_COLOR_MASK_COLOR) == 0) {
        // Here the values are scaled, unlike with packing: a 2-bit grey of 2 becomes 170, as there
        // is no palette to translate it.
        if (depth < 8) png_set_expand_gray_1_2_4_to_8(m_png);
        png_set_gray_to_rgb(m_png);
    }
    // Whichever case applies, each pixel ends with four bytes: alpha from tRNS, an opaque filler,
    // or the alpha channel the file already has.
    if (hasTransparency)
        png_set_tRNS_to_alpha(m_png);
    else if (!hasAlpha)
        png_set_filler(m_png, 0xFF, PNG_FILLER_AFTER);
    // Gives the byte order blue, green, red, alpha, which a little-endian machine reads as one
    // 0xAARRGGBB word.
    png_set_bgr(m_png);
    return Done;
}

int PngImageDecoderImpl::buildPalette(int colourType, int depth) {
    m_palette.reset(new (std::nothrow) DynamicPalette);
    if (!m_palette) return OutOfMemory;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(m_png, m_info, &entries, &count);
        if (entries == nullptr || count < 1 || count > 256) return Failed;
        zaze::Colour* colours = new (std::nothrow) zaze::Colour[count];
        if (colours == nullptr) return OutOfMemory;
        for (int i = 0; i < count; ++i) colours[i] = zaze::Colour(255, entries[i].red, entries[i].green, entries[i].blue);
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        // tRNS may list fewer alphas than there are colours: with 16 colours and 3 alphas, entries
        // 3 to 15 stay opaque. A list longer than the palette is ignored as a whole.
        if (png_get_tRNS(m_png, m_info, &alphas, &alphaCount, nullptr) != 0 && alphas != nullptr && count >= alphaCount) {
            for (int i = 0; i < alphaCount; ++i) colours[i].alpha = alphas[i];
        }
        m_palette->adopt(colours, unsigned(count));
        return Done;
    }
    if (colourType != PNG_COLOR_TYPE_GRAY) return Failed;
    // A 16-bit grey is stripped to its high byte before use, so 256 entries serve it too.
    unsigned count = depth >= 8 ? 256u : 1u << depth;
    zaze::Colour* colours = new (std::nothrow) zaze::Colour[count];
    if (colours == nullptr) return OutOfMemory;
    for (unsigned i = 0; i < count; ++i) {
        // Spreads the levels over 0 to 255: depth 1 gives 0 and 255, depth 2 gives 0, 85, 170 and
        // 255, depth 4 gives steps of 17.
        uint8_t level = uint8_t(i * 255 / (count - 1));
        colours[i] = zaze::Colour(255, level, level, level);
    }
    png_color_16p grey = nullptr;
    if (png_get_tRNS(m_png, m_info, nullptr, nullptr, &grey) != 0 && grey != nullptr) {
        // The 16-bit grey's high byte is the entry of its stripped pixels; a value beyond the grey
        // levels of the depth names no entry.
        unsigned value = depth == 16 ? unsigned(grey->gray >> 8) : unsigned(grey->gray);
        // For 16-bit greys a tRNS value of 0x1234 clears entry 0x12, and with it every grey that
        // shares this high byte.
        if (value < count) colours[value].alpha = 0;
    }
    m_palette->adopt(colours, count);
    return Done;
}

int PngImageDecoderImpl::startPass() {
    if ((m_state != HEADER_READ && m_state != PASS_COMPLETE) || m_remainingPasses <= 0) return Failed;
    --m_remainingPasses;
    // Each pass runs over the full height, even when an interlace pass holds pixels for only some
    // of the rows.
    m_remainingRows = int(m_frameHeight);
    m_state = IN_PASS;
    return Done;
}

int PngImageDecoderImpl::readRow(void* row) {
    // A jump point is dead once the method that set it returns, so each row sets a new one; the
    // one from readInfo cannot be used here.
    if (setjmp(png_jmpbuf(m_png))) return fail(Failed);
    png_read_row(m_png, static_cast<png_bytep>(row), nullptr);
    return Done;
}

int PngImageDecoderImpl::decodeRow(void* row) {
    if (m_state != IN_PASS) return Failed;
    // A null row would make libpng decode the data and drop it, so it is refused as a missing
    // buffer.
    if (row == nullptr) return fail(NoRowBuffer);
    int status = readRow(row);
    if (status != Done) return status;
    // After the last row of a pass the remaining passes decide: an interlaced picture goes through
    // PASS_COMPLETE six times before IMAGE_COMPLETE.
    if (--m_remainingRows <= 0) m_state = m_remainingPasses > 0 ? PASS_COMPLETE : IMAGE_COMPLETE;
    return Done;
}

// Reads the chunks after the pixels up to the end of the PNG, so damage there still fails the
// frame.
int PngImageDecoderImpl::readEnd() {
    if (setjmp(png_jmpbuf(m_png))) return fail(Failed);
    png_read_end(m_png, nullptr);
    return Done;
}

// Succeeds only after the last row, or when nothing is being decoded, as between two animation
// frames. Unlike abort it keeps the properties and the palette, which decodeFrame still has to use
// and hand over.
int PngImageDecoderImpl::finish() {
    if (m_state == IDLE) return Done;
    if (m_state != IMAGE_COMPLETE) return Failed;
    int status = readEnd();
    if (status != Done) return status;
    destroyDecodingStructures();
    if (m_source != nullptr) m_source->done();
    m_source = nullptr;
    m_state = IDLE;
    return Done;
}

// Returns to IDLE from any state and frees the file copy. The order matters: m_source may point at
// m_fileSource and is released first, and the demuxer is emptied before the file bytes it was
// given go.
void PngImageDecoderImpl::abort() {
    if (m_source != nullptr) m_source->done();
    m_source = nullptr;
    destroyDecodingStructures();
    m_demuxer.parse(nullptr, 0);
    m_fileSource.reset();
    m_file.reset();
    m_fileLength = 0;
    m_framePng.clear();
    m_properties.reset();
    m_palette.reset();
    m_state = IDLE;
}

// ---- Frames ----

int PngImageDecoderImpl::decodeImage(AnySource& source, AnyMutableImage& image, const ImageProperties* requested,
                                     ImageFrameCallback callback, void* first, void* second) {
    if (!m_mutex.isInitialised()) return Failed;
    ZidadMutexLock lock(m_mutex);
    // An animation keeps m_file after its first frame, so a second picture is refused while one is
    // still held. A still or failed picture ends in abort and frees the object for another.
    if (m_state != IDLE || m_file) return Failed;
    m_target = &image;
    // Later frames are decoded after this call has returned, when the caller's properties may be
    // gone, so a copy is kept.
    if (requested != nullptr) m_requestedCopy = *requested;
    m_requested = requested != nullptr ? &m_requestedCopy : nullptr;
    m_callback = callback;
    m_first = first;
    m_second = second;
    // Taken before the decoding, so the time spent on the first frame counts towards its delay.
    m_lastFrameTime = StepClock::instance().now();
    if (source.init() != AnySource::Success) return SourceFailed;
    unsigned int size = source.getSize();
    m_file.reset(new (std::nothrow) unsigned char[size > 0 ? size : 1]);
    if (!m_file) {
        source.done();
        return OutOfMemory;
    }
    unsigned int got = 0;
    if (size > 0 && (source.read(m_file.get(), size, got) != AnySource::Success || got != size)) {
        source.done();
        abort();
        return SourceFailed;
    }
    // From here on everything is read from the copy in memory, and the caller's source is no
    // longer needed.
    source.done();
    m_fileLength = size;
    m_animated = m_demuxer.parse(m_file.get(), m_fileLength);
    m_numberOfFrames = m_animated ? m_demuxer.numberOfFrames() : 1;
    m_frameCounter = 0;
    int status = decodeFrame(0);
    // Only a successfully started animation keeps the file and the demuxer, since its next frames
    // are built from them.
    if (status != Done || !m_animated) abort();
    return status;
}

bool PngImageDecoderImpl::isReadyToDecode(uint32_t now) const {
    // A delay of 0 marks an ended animation. The unsigned difference survives a wrap of the clock:
    // from 0xFFFFFFF0 to 0x10 it is 32 ms.
    return m_animated && m_frameDelay != 0 && uint32_t(now - m_lastFrameTime) >= m_frameDelay;
}

// Gives -1 for an ended animation and 0 for a frame already due; a delay of 100 with 30 ms passed
// gives 70.
int64_t PngImageDecoderImpl::msUntilReady(uint32_t now) const {
    if (!m_animated || m_frameDelay == 0) return -1;
    uint32_t passed = now - m_lastFrameTime;
    return passed >= m_frameDelay ? 0 : int64_t(m_frameDelay - passed);
}

int PngImageDecoderImpl::decodeNextFrame(uint32_t now) {
    ZidadMutexLock lock(m_mutex);
    if (!m_animated || m_frameDelay == 0) return Done;
    ++m_frameCounter;
    // The frames run once: with 3 frames, two calls decode frames 1 and 2, and the third sets the
    // delay to 0 and leaves the last frame on show.
    if (m_frameCounter >= m_numberOfFrames) {
        m_frameDelay = 0;
        return Done;
    }
    // Counts from the actual time and not from the time the frame was due, so a late round shifts
    // the following frames instead of rushing through them.
    m_lastFrameTime = now;
    int status = decodeFrame(m_frameCounter);
    if (status != Done) {
        // The animation ends on the frame on show.
        destroyDecodingStructures();
        m_frameDelay = 0;
        return status;
    }
    // Called only once the complete frame is in the target image.
    if (m_callback != nullptr) m_callback(m_target, m_first, m_second);
    return Done;
}

int PngImageDecoderImpl::decodeRows(AnyMutableImage& into) {
    // All passes must write to the same rows, because each interlace pass fills in only its own
    // pixels: a 100-row interlaced picture takes 700 decodeRow calls.
    while (m_remainingPasses > 0) {
        int status = startPass();
        if (status != Done) return status;
        for (uint32_t row = 0; row < m_frameHeight; ++row) {
            status = decodeRow(into.writePixels(0, int(row)));
            if (status != Done) return status;
        }
    }
    return Done;
}

// Finds the first palette entry of alpha 0. Without one the result is 0, whatever colour that
// entry has.
unsigned char PngImageDecoderImpl::transparentIndex() const {
    if (!m_palette) return 0;
    for (unsigned i = 0; i < m_palette->size() && i < 256; ++i) {
        if ((*m_palette)[static_cast<unsigned char>(i)].alpha == 0) return static_cast<unsigned char>(i);
    }
    return 0;
}

// Applies the disposal that the frame before asked for, to that frame's area. It must run before
// the new frame saves or changes any canvas pixels.
void PngImageDecoderImpl::disposePrevious() {
    URect& area = m_pendingArea;
    int size = m_canvas.properties().pixelSize();
    if (m_pendingDispose == ApngDemuxer::DISPOSE_BACKGROUND) {
        // The fill value is a palette index for CLUT8, but for ARGB8888 a zero byte in all four
        // channels, which is fully transparent.
        unsigned char clear = m_canvas.colourModel() == zaze::ColourModel::CLUT8 ? transparentIndex() : 0;
        for (int y = area.top; y < area.bottom; ++y)
            std::memset(m_canvas.writePixels(area.left, y), clear, size_t(area.Width()) * size_t(size));
    } else if (m_pendingDispose == ApngDemuxer::DISPOSE_PREVIOUS && m_saved.isValid()) {
        for (int y = area.top; y < area.bottom; ++y)
            std::memcpy(m_canvas.writePixels(area.left, y), m_saved.getPixels(0, y - area.top),
                        size_t(area.Width()) * size_t(size));
    }
    // Cleared so that the same disposal cannot be applied twice.
    m_pendingDispose = ApngDemuxer::DISPOSE_NONE;
}

// Draws a decoded frame onto the canvas at its offset. Source blending copies the pixels, alpha
// included; over blending keeps the canvas visible where the frame is transparent. It needs
// m_palette for CLUT8, so it has to run before decodeFrame gives the palette away.
void PngImageDecoderImpl::place(const MutableImage& frame, const ApngDemuxer::Frame& control) {
    int size = m_canvas.properties().pixelSize();
    bool over = control.blend == ApngDemuxer::BLEND_OVER;
    bool clut8 = m_canvas.colourModel() == zaze::ColourModel::CLUT8;
    for (int y = 0; y < frame.height(); ++y) {
        unsigned char* to = m_canvas.writePixels(int(control.x), int(control.y) + y);
        const unsigned char* from = frame.getPixels(0, y);
        if (!over) {
            std::memcpy(to, from, size_t(frame.width()) * size_t(size));
        } else if (clut8) {
            // A palette cannot mix two colours: a pixel of any coverage replaces what is below it.
            for (int x = 0; x < frame.width(); ++x) {
                // An index outside the palette has no colour and leaves the canvas pixel alone,
                // like a fully transparent one.
                if (m_palette && m_palette->isValidIndex(from[x]) && (*m_palette)[from[x]].alpha != 0) to[x] = from[x];
            }
        } else {
            for (int x = 0; x < frame.width(); ++x) {
                uint32_t source, destination;
                // Copying through memcpy avoids reading a 32-bit value from a byte pointer that
                // may not be aligned for it.
                std::memcpy(&source, from + 4 * x, 4);
                std::memcpy(&destination, to + 4 * x, 4);
                destination = ARGB8888ColourAPI::composite(destination, source, 255);
                std::memcpy(to + 4 * x, &destination, 4);
            }
        }
    }
}

// Decodes one frame from the file in memory and brings the target image up to date. For an
// animation, index must follow the frame decoded before it, since the canvas, the saved area and
// the pending disposal all carry over.
int PngImageDecoderImpl::decodeFrame(unsigned index) {
    const ApngDemuxer::Frame* control = nullptr;
    if (m_animated) {
        control = m_demuxer.frame(index);
        // The demuxer rebuilds each frame as a PNG of its own, so the row decoder need not know
        // about animations.
        if (control == nullptr || !m_demuxer.buildFramePng(index, m_framePng)) return fail(Failed);
        m_fileSource.reset(new (std::nothrow) MemoryBufferSource(m_framePng.data(), unsigned(m_framePng.size())));
    } else {
        m_fileSource.reset(new (std::nothrow) MemoryBufferSource(m_file.get(), m_fileLength));
    }
    if (!m_fileSource) return fail(OutOfMemory);
    int status = startDecoding(*m_fileSource, m_requested);
    if (status == Done) status = readHeader();
    if (status != Done) return status;
    const ImageProperties& p = *m_properties;

    if (!m_animated) {
        // A still picture goes straight into the caller's image.
        m_target->destroy();
        if (!m_target->create(p.width(), p.height(), p.horizontalResDpm(), p.verticalResDpm(), p.colourModel(),
                              p.transparent()))
            return fail(OutOfMemory);
        status = decodeRows(*m_target);
        if (status == Done) status = finish();
        if (status != Done) return status;
        // The pointer must go before the palette does, or the properties would refer to an object
        // they no longer share an owner with.
        m_properties->usePalette(nullptr);
        if (m_palette) m_target->adoptPalette(m_palette.release());
        m_frameDelay = 0;
        return Done;
    }

    // Only the first frame gets here with no canvas. The canvas is kept apart from the caller's
    // image, so a frame that fails halfway through leaves the picture on show untouched.
    if (!m_canvas.isValid()) {
        bool transparent = p.transparent() || m_demuxer.mayShowThrough();
        int width = int(m_demuxer.width()), height = int(m_demuxer.height());
        m_target->destroy();
        if (!m_target->create(width, height, p.horizontalResDpm(), p.verticalResDpm(), p.colourModel(), transparent) ||
            !m_canvas.create(width, height, p.horizontalResDpm(), p.verticalResDpm(), p.colourModel(), transparent))
            return fail(OutOfMemory);
        // The canvas starts fully transparent.
        unsigned char clear = p.colourModel() == zaze::ColourModel::CLUT8 ? transparentIndex() : 0;
        // Index 0 needs no fill, which relies on create leaving the pixels at 0.
        if (clear != 0) {
            for (int y = 0; y < height; ++y) std::memset(m_canvas.writePixels(0, y), clear, size_t(width));
        }
    } else if (p.colourModel() != m_canvas.colourModel()) {
        // Frames are copied and blended at the canvas's pixel size, so a frame in another colour
        // model cannot be combined with it.
        return fail(Failed);
    }
    disposePrevious();
    URect area(UPoint(int(control->x), int(control->y)), USize(int(control->width), int(control->height)));
    int dispose = control->dispose;
    // Nothing lies before the first frame to go back to, so its area is cleared instead.
    if (dispose == ApngDemuxer::DISPOSE_PREVIOUS && index == 0) dispose = ApngDemuxer::DISPOSE_BACKGROUND;
    // Saves what lies under the frame before it is drawn; the disposePrevious call of the next
    // frame puts it back.
    if (dispose == ApngDemuxer::DISPOSE_PREVIOUS) {
        m_saved.destroy();
        if (!m_saved.create(area.Width(), area.Height(), 0, 0, p.colourModel(), false)) return fail(OutOfMemory);
        for (int y = 0; y < area.Height(); ++y)
            std::memcpy(m_saved.writePixels(0, y), m_canvas.getPixels(area.left, area.top + y),
                        size_t(m_saved.rowlen()));
    }
    // A frame that covers the whole picture and replaces what is there can be decoded on the
    // canvas itself; any other goes through m_frame and place.
    bool direct = control->blend == ApngDemuxer::BLEND_SOURCE && control->whole(m_demuxer.width(), m_demuxer.height());
    if (!direct) {
        m_frame.destroy();
        if (!m_frame.create(area.Width(), area.Height(), 0, 0, p.colourModel(), false)) return fail(OutOfMemory);
    }
    status = decodeRows(direct ? m_canvas : m_frame);
    if (status == Done) status = finish();
    if (status != Done) return status;
    if (!direct) place(m_frame, *control);
    // Kept for the next frame: this one must stay visible until its delay has passed.
    m_pendingDispose = dispose;
    m_pendingArea = area;
    if (!m_canvas.copyTo(m_target)) return fail(OutOfMemory);
    m_properties->usePalette(nullptr);
    // Each frame's header builds a new palette, so giving this one away leaves nothing for the
    // next frame to miss.
    if (m_palette) m_target->adoptPalette(m_palette.release());
    m_frameDelay = control->delayMs();
    m_frameWidth = control->width;
    m_frameHeight = control->height;
    return Done;
}

}  // namespace hal
