#include "platform/chip/Graphics2D.h"

#include "platform/chip/ChipResult.h"
#include "platform/chip/ScaleFilter.h"

#include <pixman.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// x * y / 255, rounded to nearest, for 8-bit x and y.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t channel(uint32_t v, int c) { return (v >> (24 - 8 * c)) & 0xFF; }  // 0 alpha, 1 red, 2 green, 3 blue

inline uint32_t pack(const uint32_t ch[4]) { return (ch[0] << 24) | (ch[1] << 16) | (ch[2] << 8) | ch[3]; }

inline uint32_t clamp255(int v) { return v < 0 ? 0u : v > 255 ? 255u : static_cast<uint32_t>(v); }

bool rectInside(const Surface* surface, const GraphicsRect& rect) {
    if (surface == nullptr || rect.x < 0 || rect.y < 0) return false;
    return static_cast<uint64_t>(rect.x) + rect.width <= surface->width() &&
           static_cast<uint64_t>(rect.y) + rect.height <= surface->height();
}

bool empty(const GraphicsRect& rect) { return rect.width == 0 || rect.height == 0; }

// The source coordinate that output offset o (of n) samples from a span of m: nearest pixel at
// the centre.
std::vector<unsigned> sampleMap(unsigned n, unsigned m) {
    std::vector<unsigned> map(n);
    for (unsigned o = 0; o < n; ++o) map[o] = static_cast<unsigned>((2ull * o + 1) * m / (2ull * n));
    return map;
}

uint32_t factorValue(int factor, int c, const uint32_t s[4], const uint32_t d[4], const uint32_t k[4]) {
    switch (factor) {
    case Graphics2D::F_ZERO: return 0;
    case Graphics2D::F_HALF: return 128;
    case Graphics2D::F_ONE: return 255;
    case Graphics2D::F_SOURCE_COLOUR: return s[c];
    case Graphics2D::F_INVERSE_SOURCE_COLOUR: return 255 - s[c];
    case Graphics2D::F_SOURCE_ALPHA: return s[0];
    case Graphics2D::F_INVERSE_SOURCE_ALPHA: return 255 - s[0];
    case Graphics2D::F_SECOND_COLOUR: return d[c];
    case Graphics2D::F_INVERSE_SECOND_COLOUR: return 255 - d[c];
    case Graphics2D::F_SECOND_ALPHA: return d[0];
    case Graphics2D::F_INVERSE_SECOND_ALPHA: return 255 - d[0];
    case Graphics2D::F_CONSTANT_COLOUR: return k[c];
    case Graphics2D::F_INVERSE_CONSTANT_COLOUR: return 255 - k[c];
    case Graphics2D::F_CONSTANT_ALPHA: return k[0];
    case Graphics2D::F_INVERSE_CONSTANT_ALPHA: return 255 - k[0];
    default: return 0;
    }
}

uint32_t equation(const Graphics2D::BlendEquation& eq, int c, const uint32_t s[4], const uint32_t d[4],
                  const uint32_t k[4]) {
    int ab = static_cast<int>(mul255(factorValue(eq.a, c, s, d, k), factorValue(eq.b, c, s, d, k)));
    int cd = static_cast<int>(mul255(factorValue(eq.c, c, s, d, k), factorValue(eq.d, c, s, d, k)));
    int e = static_cast<int>(factorValue(eq.e, c, s, d, k));
    return clamp255(ab + (eq.subtractCD ? -cd : cd) + (eq.subtractE ? -e : e));
}

// The Porter-Duff factors (of the source and of the destination) of an operation, for source
// alpha sa and destination alpha da.
void porterDuffFactors(int op, uint32_t sa, uint32_t da, uint32_t* fa, uint32_t* fb) {
    switch (op) {
    case Graphics2D::PD_CLEAR: *fa = 0; *fb = 0; break;
    case Graphics2D::PD_SRC: *fa = 255; *fb = 0; break;
    case Graphics2D::PD_DST: *fa = 0; *fb = 255; break;
    case Graphics2D::PD_SRC_OVER: *fa = 255; *fb = 255 - sa; break;
    case Graphics2D::PD_DST_OVER: *fa = 255 - da; *fb = 255; break;
    case Graphics2D::PD_SRC_IN: *fa = da; *fb = 0; break;
    case Graphics2D::PD_DST_IN: *fa = 0; *fb = sa; break;
    case Graphics2D::PD_SRC_OUT: *fa = 255 - da; *fb = 0; break;
    case Graphics2D::PD_DST_OUT: *fa = 0; *fb = 255 - sa; break;
    case Graphics2D::PD_SRC_ATOP: *fa = da; *fb = 255 - sa; break;
    case Graphics2D::PD_DST_ATOP: *fa = 255 - da; *fb = sa; break;
    case Graphics2D::PD_XOR: *fa = 255 - da; *fb = 255 - sa; break;
    default: *fa = 255; *fb = 255; break;  // add
    }
}

uint32_t porterDuff(int op, uint32_t src, uint32_t dst) {
    uint32_t fa, fb;
    porterDuffFactors(op, src >> 24, dst >> 24, &fa, &fb);
    uint32_t out[4];
    for (int c = 0; c < 4; ++c) out[c] = clamp255(static_cast<int>(mul255(channel(src, c), fa) + mul255(channel(dst, c), fb)));
    return pack(out);
}

// Rows that start on 4-byte boundaries, as pixman's images and block transfers need them.
bool wordRows(const Surface* surface) {
    return surface->pitch() % 4 == 0 && reinterpret_cast<uintptr_t>(surface->row(0)) % 4 == 0;
}

// pixman works on A8R8G8B8 surfaces whose rows start on 4-byte boundaries. Its operators on
// premultiplied colour are ours: each term x * y / 255 rounded to nearest, sums saturated.
bool pixmanSurface(const Surface* surface) { return surface->pixelFormat() == Surface::PIXEL_A8R8G8B8 && wordRows(surface); }

// A pixman image over a surface's pixels, released with the view. x8r8g8b8 reads the colour of an
// A8R8G8B8 surface as opaque.
class PixmanView {
public:
    PixmanView(const Surface* surface, pixman_format_code_t format)
        : m_image(pixman_image_create_bits_no_clear(format, static_cast<int>(surface->width()),
                                                     static_cast<int>(surface->height()),
                                                     reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(surface->row(0))),
                                                     static_cast<int>(surface->pitch()))) {}
    ~PixmanView() {
        if (m_image != nullptr) pixman_image_unref(m_image);
    }
    pixman_image_t* get() const { return m_image; }

private:
    PixmanView(const PixmanView&) = delete;
    PixmanView& operator=(const PixmanView&) = delete;
    pixman_image_t* m_image;
};

pixman_op_t pixmanOp(int porterDuffOp) {
    static const pixman_op_t ops[Graphics2D::PD_OPS] = {
        PIXMAN_OP_CLEAR, PIXMAN_OP_SRC,         PIXMAN_OP_DST,  PIXMAN_OP_OVER,         PIXMAN_OP_OVER_REVERSE,
        PIXMAN_OP_IN,    PIXMAN_OP_IN_REVERSE,  PIXMAN_OP_OUT,  PIXMAN_OP_OUT_REVERSE,  PIXMAN_OP_ATOP,
        PIXMAN_OP_ATOP_REVERSE, PIXMAN_OP_XOR, PIXMAN_OP_ADD};
    return ops[porterDuffOp];
}

// A copy between two surfaces of one format of 16 or 32 bits a pixel, unscaled, of at least
// 4,096 pixels by pixman's block transfer (as fast as copying the rows from there on, its set-up
// dearer below); false when pixman does not take it (the caller then copies the rows).
bool pixmanCopy(const Surface* source, const GraphicsRect& sourceRect, Surface* output, const GraphicsRect& outputRect) {
    const unsigned bytes = Surface::bytesPerPixel(source->pixelFormat());
    if ((bytes != 2 && bytes != 4) || !wordRows(source) || !wordRows(output)) return false;
    if (uint64_t(outputRect.width) * outputRect.height < 4096) return false;
    const int bpp = static_cast<int>(8 * bytes);
    return pixman_blt(reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(source->row(0))), reinterpret_cast<uint32_t*>(output->row(0)),
                      static_cast<int>(source->pitch() / 4), static_cast<int>(output->pitch() / 4), bpp, bpp, sourceRect.x,
                      sourceRect.y, outputRect.x, outputRect.y, static_cast<int>(outputRect.width),
                      static_cast<int>(outputRect.height));
}

// Composites source (with an optional mask) over output; false when pixman could not make the
// images (the caller then does the work itself).
bool pixmanComposite(pixman_op_t op, const Surface* source, pixman_format_code_t sourceFormat, const Surface* mask,
                     Surface* output, const GraphicsRect& sourceRect, const GraphicsRect& outputRect) {
    PixmanView from(source, sourceFormat);
    PixmanView to(output, PIXMAN_a8r8g8b8);
    std::unique_ptr<PixmanView> by(mask != nullptr ? new PixmanView(mask, PIXMAN_a8r8g8b8) : nullptr);
    if (from.get() == nullptr || to.get() == nullptr || (by != nullptr && by->get() == nullptr)) return false;
    pixman_image_composite32(op, from.get(), by != nullptr ? by->get() : nullptr, to.get(), sourceRect.x, sourceRect.y,
                             sourceRect.x, sourceRect.y, outputRect.x, outputRect.y, static_cast<int>(outputRect.width),
                             static_cast<int>(outputRect.height));
    return true;
}

// One row of the blend by source alpha with combined alphas, in place over out: colour
// s x sa + d x (1 - sa) and alpha sa + da x (1 - sa), each product rounded to nearest.
void blendBySourceAlphaScalar(uint32_t* out, const uint32_t* src, unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        const uint32_t s = src[i], d = out[i], sa = s >> 24, ia = 255 - sa;
        uint32_t result = (sa + mul255(d >> 24, ia)) << 24;
        for (int shift = 0; shift <= 16; shift += 8)
            result |= (mul255((s >> shift) & 0xFF, sa) + mul255((d >> shift) & 0xFF, ia)) << shift;
        out[i] = result;
    }
}

// The same four pixels at a time. pixman has this blend only through its general path (the
// source read as opaque colour, masked by its own alpha), at about twice the time of its
// source-over on premultiplied colour; these are its own sixteen-bit products with the same
// rounding: (x * y + 128) * 257 >> 16 equals x * y / 255 rounded to nearest.
void blendBySourceAlphaRow(uint32_t* out, const uint32_t* src, unsigned n) {
    unsigned i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i by257 = _mm_set1_epi16(0x0101);
    const __m128i full = _mm_set1_epi16(0xFF);
    const __m128i alphaLanes = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
    auto half8 = [&](__m128i s, __m128i d) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        __m128i ia = _mm_xor_si128(a, full);
        __m128i sm = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(s, alphaLanes), a), half), by257);
        __m128i dm = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(d, ia), half), by257);
        return _mm_add_epi16(sm, dm);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i lo = half8(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = half8(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    blendBySourceAlphaScalar(out + i, src + i, n - i);
}

// The part of an output rectangle a clip leaves, as offsets into the rectangle; false when nothing.
bool clipSpan(const GraphicsRect& rect, const GraphicsRect* clip, unsigned* x0, unsigned* y0, unsigned* x1, unsigned* y1) {
    *x0 = 0;
    *y0 = 0;
    *x1 = rect.width;
    *y1 = rect.height;
    if (clip == nullptr) return true;
    int64_t left = std::max<int64_t>(rect.x, clip->x), top = std::max<int64_t>(rect.y, clip->y);
    int64_t right = std::min<int64_t>(int64_t(rect.x) + rect.width, int64_t(clip->x) + clip->width);
    int64_t bottom = std::min<int64_t>(int64_t(rect.y) + rect.height, int64_t(clip->y) + clip->height);
    if (left >= right || top >= bottom) return false;
    *x0 = static_cast<unsigned>(left - rect.x);
    *y0 = static_cast<unsigned>(top - rect.y);
    *x1 = static_cast<unsigned>(right - rect.x);
    *y1 = static_cast<unsigned>(bottom - rect.y);
    return true;
}

// A blit with colour and alpha operations (porterDuffOp -1) that blends by source alpha with
// combined alphas.
bool blendsBySourceAlpha(const Graphics2D::BlitSettings& st, int porterDuffOp) {
    return porterDuffOp == -1 && st.colourOp == Graphics2D::COLOUR_USE_SOURCE_ALPHA && st.alphaOp == Graphics2D::ALPHA_COMBINE;
}

// The second input is absent or the output itself at the output rectangle: the blend is done in
// place over the output's rows.
bool secondInPlace(const Graphics2D::BlitSettings& st) {
    return st.second == nullptr || (st.second == st.output && st.secondRect == st.outputRect);
}

}  // namespace

Graphics2D::Graphics2D() : m_checkpointCallback{nullptr, nullptr, 0} { reset(); }

void Graphics2D::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending = false;
    m_busyAnswers = 0;
    m_counters = Counters();
}

void Graphics2D::getDefaultBlitSettings(BlitSettings* settings) {
    std::memset(settings, 0, sizeof *settings);
    settings->colourOp = COLOUR_COPY_SOURCE;
    settings->alphaOp = ALPHA_COPY_SOURCE;
    settings->colourBlend = BlendEquation{F_SOURCE_COLOUR, F_ONE, false, F_ZERO, F_ZERO, false, F_ZERO};
    settings->alphaBlend = BlendEquation{F_SOURCE_ALPHA, F_ONE, false, F_ZERO, F_ZERO, false, F_ZERO};
    settings->constantColour = 0xFF000000u;
}

void Graphics2D::getDefaultPorterDuffBlitSettings(PorterDuffBlitSettings* settings) {
    std::memset(settings, 0, sizeof *settings);
    settings->operation = PD_SRC_OVER;
}

int Graphics2D::beginLocked() {
    if (m_busyAnswers > 0) {
        --m_busyAnswers;
        ++m_counters.busyAnswers;
        return CHIP_ERROR_BUSY;
    }
    m_pending = true;
    return CHIP_OK;
}

int Graphics2D::fill(const FillSettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!rectInside(settings.surface, settings.rect)) return CHIP_ERROR_BAD_ARGUMENT;
    if (int code = beginLocked()) return code;
    ++m_counters.fills;
    Surface* s = settings.surface;
    const GraphicsRect& r = settings.rect;
    if (empty(r)) return CHIP_OK;
    if (pixmanSurface(s) &&
        pixman_fill(reinterpret_cast<uint32_t*>(s->row(0)), static_cast<int>(s->pitch() / 4), 32, r.x, r.y,
                    static_cast<int>(r.width), static_cast<int>(r.height), settings.colour))
        return CHIP_OK;
    for (unsigned y = 0; y < r.height; ++y) s->fillRow(r.x, r.y + y, r.width, settings.colour);
    return CHIP_OK;
}

int Graphics2D::porterDuffFill(const PorterDuffFillSettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!rectInside(settings.surface, settings.rect) || settings.operation < 0 || settings.operation >= PD_OPS)
        return CHIP_ERROR_BAD_ARGUMENT;
    if (int code = beginLocked()) return code;
    ++m_counters.porterDuffFills;
    Surface* s = settings.surface;
    const GraphicsRect& r = settings.rect;
    if (empty(r)) return CHIP_OK;
    if (pixmanSurface(s)) {
        PixmanView to(s, PIXMAN_a8r8g8b8);
        if (to.get() != nullptr) {
            // pixman's colour has 16-bit channels: c x 257 narrows back to c exactly.
            const uint32_t c = settings.colour;
            pixman_color_t colour = {static_cast<uint16_t>(((c >> 16) & 0xFF) * 257), static_cast<uint16_t>(((c >> 8) & 0xFF) * 257),
                                     static_cast<uint16_t>((c & 0xFF) * 257), static_cast<uint16_t>((c >> 24) * 257)};
            pixman_rectangle16_t box = {static_cast<int16_t>(r.x), static_cast<int16_t>(r.y), static_cast<uint16_t>(r.width),
                                        static_cast<uint16_t>(r.height)};
            if (pixman_image_fill_rectangles(pixmanOp(settings.operation), to.get(), &colour, 1, &box)) return CHIP_OK;
        }
    }
    for (unsigned y = 0; y < r.height; ++y) {
        unsigned py = r.y + y;
        for (unsigned x = 0; x < r.width; ++x) {
            unsigned px = r.x + x;
            s->writePixel(px, py, porterDuff(settings.operation, settings.colour, s->readPixel(px, py)));
        }
    }
    return CHIP_OK;
}

int Graphics2D::blit(const BlitSettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return blitLocked(settings, -1, nullptr);
}

int Graphics2D::fastBlit(Surface* output, const GraphicsRect& outputRect, Surface* source, const GraphicsRect& sourceRect) {
    return fastBlit(output, outputRect, source, sourceRect, nullptr);
}

int Graphics2D::fastBlit(Surface* output, const GraphicsRect& outputRect, Surface* source, const GraphicsRect& sourceRect,
                         const GraphicsRect* clip) {
    BlitSettings settings;
    getDefaultBlitSettings(&settings);
    settings.source = source;
    settings.sourceRect = sourceRect;
    settings.output = output;
    settings.outputRect = outputRect;
    std::lock_guard<std::mutex> lock(m_mutex);
    return blitLocked(settings, -2, clip);
}

int Graphics2D::filteredBlit(Surface* output, const GraphicsRect& outputRect, Surface* source, const GraphicsRect& sourceRect,
                             const GraphicsRect* clip, unsigned horizontalFilter, unsigned verticalFilter) {
    const bool filtered = horizontalFilter == 2 || verticalFilter == 2;
    if (!filtered || output == nullptr || source == nullptr || output == source ||
        output->pixelFormat() != Surface::PIXEL_A8R8G8B8 || source->pixelFormat() != Surface::PIXEL_A8R8G8B8)
        return fastBlit(output, outputRect, source, sourceRect, clip);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!rectInside(source, sourceRect) || !rectInside(output, outputRect)) return CHIP_ERROR_BAD_ARGUMENT;
    if (int code = beginLocked()) return code;
    ++m_counters.fastBlits;
    if (empty(sourceRect) || empty(outputRect)) return CHIP_OK;
    ++m_counters.scaledBlits;
    unsigned cx0, cy0, cx1, cy1;
    if (!clipSpan(outputRect, clip, &cx0, &cy0, &cx1, &cy1)) return CHIP_OK;
    const std::vector<ScaleFilter::Tap> xs = ScaleFilter::taps(outputRect.width, sourceRect.width, horizontalFilter);
    const std::vector<ScaleFilter::Tap> ys = ScaleFilter::taps(outputRect.height, sourceRect.height, verticalFilter);
    for (unsigned y = cy0; y < cy1; ++y) {
        const uint32_t* row0 = reinterpret_cast<const uint32_t*>(source->row(sourceRect.y + ys[y].first)) + sourceRect.x;
        const uint32_t* row1 = reinterpret_cast<const uint32_t*>(source->row(sourceRect.y + ys[y].second)) + sourceRect.x;
        uint32_t* to = reinterpret_cast<uint32_t*>(output->row(outputRect.y + y)) + outputRect.x;
        for (unsigned x = cx0; x < cx1; ++x) to[x] = ScaleFilter::unpremultiply(ScaleFilter::samplePremultiplied(row0, row1, xs[x], ys[y].weight));
    }
    return CHIP_OK;
}

int Graphics2D::porterDuffBlit(const PorterDuffBlitSettings& settings) {
    if (settings.operation < 0 || settings.operation >= PD_OPS) return CHIP_ERROR_BAD_ARGUMENT;
    BlitSettings blit;
    getDefaultBlitSettings(&blit);
    blit.source = settings.source;
    blit.sourceRect = settings.sourceRect;
    blit.second = settings.second;
    blit.secondRect = settings.secondRect;
    blit.output = settings.output;
    blit.outputRect = settings.outputRect;
    std::lock_guard<std::mutex> lock(m_mutex);
    return blitLocked(blit, settings.operation, nullptr);
}

// An unscaled blit between A8R8G8B8 surfaces done whole on rows: Porter-Duff operations by pixman
// and the blend by source alpha with combined alphas, the second input being the output itself
// at the output rectangle or absent (transparent black). False: not such a blit, nothing done.
bool Graphics2D::pixmanBlitLocked(const BlitSettings& st, int porterDuffOp) {
    if (porterDuffOp < 0 && !blendsBySourceAlpha(st, porterDuffOp)) return false;
    if (st.source == st.output || !pixmanSurface(st.source) || !pixmanSurface(st.output)) return false;
    if (!secondInPlace(st)) return false;
    if (st.second == nullptr) {
        // No second input: the output rectangle starts as transparent black.
        for (unsigned y = 0; y < st.outputRect.height; ++y)
            std::memset(st.output->row(st.outputRect.y + y) + 4 * st.outputRect.x, 0, 4 * st.outputRect.width);
    }
    if (porterDuffOp >= 0)
        return pixmanComposite(pixmanOp(porterDuffOp), st.source, PIXMAN_a8r8g8b8, nullptr, st.output, st.sourceRect, st.outputRect);
    // Colour x source alpha + second x (1 - source alpha), alphas combined.
    for (unsigned y = 0; y < st.outputRect.height; ++y) {
        const uint8_t* from = st.source->row(st.sourceRect.y + y) + 4 * st.sourceRect.x;
        uint8_t* to = st.output->row(st.outputRect.y + y) + 4 * st.outputRect.x;
        blendBySourceAlphaRow(reinterpret_cast<uint32_t*>(to), reinterpret_cast<const uint32_t*>(from), st.outputRect.width);
    }
    return true;
}

// porterDuff: -1 a blit with colour and alpha operations, -2 a fast copy, else the operation.
// clip: null, or the part of the output written (a scaled blit still samples as for the whole).
int Graphics2D::blitLocked(const BlitSettings& settings, int porterDuffOp, const GraphicsRect* clip) {
    BlitSettings st = settings;
    if (!rectInside(st.source, st.sourceRect) || !rectInside(st.output, st.outputRect)) return CHIP_ERROR_BAD_ARGUMENT;
    if (st.second != nullptr && !rectInside(st.second, st.secondRect)) return CHIP_ERROR_BAD_ARGUMENT;
    if (int code = beginLocked()) return code;
    if (porterDuffOp == -2) {
        ++m_counters.fastBlits;
    } else if (porterDuffOp >= 0) {
        ++m_counters.porterDuffBlits;
    } else {
        ++m_counters.blits;
    }
    if (empty(st.sourceRect) || empty(st.outputRect)) return CHIP_OK;
    const bool scaled = st.sourceRect.width != st.outputRect.width || st.sourceRect.height != st.outputRect.height;
    if (scaled) ++m_counters.scaledBlits;
    unsigned cx0, cy0, cx1, cy1;  // the written part of the output rectangle
    if (!clipSpan(st.outputRect, clip, &cx0, &cy0, &cx1, &cy1)) return CHIP_OK;
    const bool secondScaled = st.second != nullptr && (st.secondRect.width != st.outputRect.width ||
                                                       st.secondRect.height != st.outputRect.height);
    if (!scaled && !secondScaled && clip != nullptr) {
        // Unscaled, a clip is the same blit on smaller rectangles.
        auto shrink = [&](GraphicsRect& r) {
            r = GraphicsRect{r.x + static_cast<int>(cx0), r.y + static_cast<int>(cy0), cx1 - cx0, cy1 - cy0};
        };
        shrink(st.sourceRect);
        shrink(st.outputRect);
        if (st.second != nullptr) shrink(st.secondRect);
        cx0 = cy0 = 0;
        cx1 = st.outputRect.width;
        cy1 = st.outputRect.height;
    }
    const unsigned ow = st.outputRect.width, oh = st.outputRect.height;
    const bool plainCopy = porterDuffOp == -2 || porterDuffOp == PD_SRC ||
                           (porterDuffOp == -1 && st.colourOp == COLOUR_COPY_SOURCE && st.alphaOp == ALPHA_COPY_SOURCE);
    Surface* out = st.output;
    const Surface* src = st.source;

    // A copy between surfaces of one format without scaling moves the bytes as they are (the
    // indices of palette surfaces).
    if (plainCopy && !scaled && src->pixelFormat() == out->pixelFormat()) {
        unsigned bytes = ow * Surface::bytesPerPixel(out->pixelFormat());
        unsigned sx = static_cast<unsigned>(st.sourceRect.x) * Surface::bytesPerPixel(src->pixelFormat());
        unsigned ox = static_cast<unsigned>(st.outputRect.x) * Surface::bytesPerPixel(out->pixelFormat());
        std::vector<uint8_t> rows;
        if (src == out) {  // overlapping rectangles of one surface: read everything first
            rows.resize(static_cast<size_t>(bytes) * oh);
            for (unsigned y = 0; y < oh; ++y) std::memcpy(&rows[static_cast<size_t>(y) * bytes], src->row(st.sourceRect.y + y) + sx, bytes);
            for (unsigned y = 0; y < oh; ++y) std::memcpy(out->row(st.outputRect.y + y) + ox, &rows[static_cast<size_t>(y) * bytes], bytes);
        } else if (!pixmanCopy(src, st.sourceRect, out, st.outputRect)) {
            for (unsigned y = 0; y < oh; ++y) std::memcpy(out->row(st.outputRect.y + y) + ox, src->row(st.sourceRect.y + y) + sx, bytes);
        }
        return CHIP_OK;
    }
    if (!scaled && !secondScaled && pixmanBlitLocked(st, porterDuffOp)) return CHIP_OK;
    const bool indexCopy = plainCopy && src->pixelFormat() == Surface::PIXEL_PALETTE8 &&
                           out->pixelFormat() == Surface::PIXEL_PALETTE8;

    // Nearest-pixel scaling, sampled at pixel centres. pixman's nearest filter takes the lower
    // pixel where a centre falls exactly between two and steps in 16.16 fixed point, which moves
    // whole columns and rows of the picture: the sampling stays ours.
    std::vector<unsigned> mapY = sampleMap(oh, st.sourceRect.height);
    std::vector<unsigned> secondX, secondY;
    if (secondScaled) {
        secondX = sampleMap(ow, st.secondRect.width);
        secondY = sampleMap(oh, st.secondRect.height);
    }
    // Copies and blends by source alpha into rows of whole words from any source, scaled or not
    // (a palette plane scaled onto the frame, the frame scaled into the second display's): each
    // output row's source pixels are read in one pass (straight into the output for a copy),
    // then blended as a row.
    if ((plainCopy || (blendsBySourceAlpha(st, porterDuffOp) && secondInPlace(st))) && !indexCopy && src != out &&
        pixmanSurface(out)) {
        const unsigned n = cx1 - cx0;
        const bool columnsInOrder = st.sourceRect.width == ow;
        std::vector<uint32_t> gathered(plainCopy ? 0 : n);
        for (unsigned y = cy0; y < cy1; ++y) {
            const unsigned sy = st.sourceRect.y + mapY[y];
            uint32_t* to = reinterpret_cast<uint32_t*>(out->row(st.outputRect.y + y)) + st.outputRect.x + cx0;
            uint32_t* into = plainCopy ? to : gathered.data();
            if (columnsInOrder) {
                src->readRow(st.sourceRect.x + cx0, sy, n, into);
            } else {
                src->readSampledRow(st.sourceRect.x, sy, st.sourceRect.width, ow, cx0, n, into);
            }
            if (plainCopy) continue;
            if (st.second == nullptr) std::memset(to, 0, 4 * n);
            blendBySourceAlphaRow(to, gathered.data(), n);
        }
        return CHIP_OK;
    }
    std::vector<unsigned> mapX = sampleMap(ow, st.sourceRect.width);
    // The source read before anything is written when it is the output itself.
    std::vector<uint32_t> snapshot;
    if (src == out) {
        snapshot.resize(static_cast<size_t>(st.sourceRect.width) * st.sourceRect.height);
        for (unsigned y = 0; y < st.sourceRect.height; ++y) {
            for (unsigned x = 0; x < st.sourceRect.width; ++x)
                snapshot[static_cast<size_t>(y) * st.sourceRect.width + x] =
                    indexCopy ? src->row(st.sourceRect.y + y)[st.sourceRect.x + x]
                              : src->readPixel(st.sourceRect.x + x, st.sourceRect.y + y);
        }
    }
    uint32_t k[4];
    for (int c = 0; c < 4; ++c) k[c] = channel(st.constantColour, c);
    const bool a8r8g8b8Out = out->pixelFormat() == Surface::PIXEL_A8R8G8B8;

    for (unsigned y = cy0; y < cy1; ++y) {
        const unsigned oy = st.outputRect.y + y;
        const unsigned sy = mapY[y];
        uint8_t* outRow = out->row(oy);
        for (unsigned x = cx0; x < cx1; ++x) {
            const unsigned sx = mapX[x];
            uint32_t s = !snapshot.empty() ? snapshot[static_cast<size_t>(sy) * st.sourceRect.width + sx]
                         : indexCopy      ? src->row(st.sourceRect.y + sy)[st.sourceRect.x + sx]
                                          : src->readPixel(st.sourceRect.x + sx, st.sourceRect.y + sy);
            if (indexCopy) {
                outRow[st.outputRect.x + x] = static_cast<uint8_t>(s);
                continue;
            }
            uint32_t result;
            if (plainCopy) {
                result = s;
            } else {
                uint32_t d = 0;
                if (st.second != nullptr) {
                    unsigned dx = st.secondRect.x + (secondScaled ? secondX[x] : x);
                    unsigned dy = st.secondRect.y + (secondScaled ? secondY[y] : y);
                    d = st.second->readPixel(dx, dy);
                }
                if (porterDuffOp >= 0) {
                    result = porterDuff(porterDuffOp, s, d);
                } else {
                    uint32_t sc[4], dc[4], oc[4];
                    for (int c = 0; c < 4; ++c) {
                        sc[c] = channel(s, c);
                        dc[c] = channel(d, c);
                    }
                    for (int c = 1; c < 4; ++c) {
                        switch (st.colourOp) {
                        case COLOUR_COPY_SOURCE: oc[c] = sc[c]; break;
                        case COLOUR_USE_CONSTANT_ALPHA: oc[c] = mul255(sc[c], k[0]) + mul255(dc[c], 255 - k[0]); break;
                        case COLOUR_USE_SOURCE_ALPHA: oc[c] = mul255(sc[c], sc[0]) + mul255(dc[c], 255 - sc[0]); break;
                        default: oc[c] = equation(st.colourBlend, c, sc, dc, k); break;
                        }
                        if (oc[c] > 255) oc[c] = 255;
                    }
                    switch (st.alphaOp) {
                    case ALPHA_COPY_SOURCE: oc[0] = sc[0]; break;
                    case ALPHA_COPY_CONSTANT: oc[0] = k[0]; break;
                    case ALPHA_COMBINE: oc[0] = clamp255(static_cast<int>(sc[0] + mul255(dc[0], 255 - sc[0]))); break;
                    case ALPHA_COPY_SECOND: oc[0] = dc[0]; break;
                    default: oc[0] = equation(st.alphaBlend, 0, sc, dc, k); break;
                    }
                    result = pack(oc);
                }
            }
            if (a8r8g8b8Out) {
                std::memcpy(outRow + 4 * (st.outputRect.x + x), &result, 4);
            } else {
                out->writePixel(st.outputRect.x + x, oy, result);
            }
        }
    }
    return CHIP_OK;
}

void Graphics2D::setCheckpointCallback(const ChipCallback& callback) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_checkpointCallback = callback;
}

int Graphics2D::checkpoint() {
    ChipCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_counters.checkpoints;
        if (!m_pending) return CHIP_OK;
        m_pending = false;
        callback = m_checkpointCallback;
    }
    // The engine has drained its queue: its completion interrupt runs the call-back.
    if (callback.function != nullptr) callback.function(callback.context, callback.param);
    return CHIP_QUEUED;
}

void Graphics2D::answerBusy(unsigned count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_busyAnswers = count;
}

Graphics2D::Counters Graphics2D::counters() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_counters;
}
