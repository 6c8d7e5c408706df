#include "platform/chip/Graphics2D.h"

#include "platform/chip/ChipResult.h"

#include <cstring>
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
    for (unsigned y = 0; y < settings.rect.height; ++y) s->fillRow(settings.rect.x, settings.rect.y + y, settings.rect.width, settings.colour);
    return CHIP_OK;
}

int Graphics2D::porterDuffFill(const PorterDuffFillSettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!rectInside(settings.surface, settings.rect) || settings.operation < 0 || settings.operation >= PD_OPS)
        return CHIP_ERROR_BAD_ARGUMENT;
    if (int code = beginLocked()) return code;
    ++m_counters.porterDuffFills;
    Surface* s = settings.surface;
    for (unsigned y = 0; y < settings.rect.height; ++y) {
        unsigned py = settings.rect.y + y;
        for (unsigned x = 0; x < settings.rect.width; ++x) {
            unsigned px = settings.rect.x + x;
            s->writePixel(px, py, porterDuff(settings.operation, settings.colour, s->readPixel(px, py)));
        }
    }
    return CHIP_OK;
}

int Graphics2D::blit(const BlitSettings& settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return blitLocked(settings, -1);
}

int Graphics2D::fastBlit(Surface* output, const GraphicsRect& outputRect, Surface* source, const GraphicsRect& sourceRect) {
    BlitSettings settings;
    getDefaultBlitSettings(&settings);
    settings.source = source;
    settings.sourceRect = sourceRect;
    settings.output = output;
    settings.outputRect = outputRect;
    std::lock_guard<std::mutex> lock(m_mutex);
    int result = blitLocked(settings, -2);
    return result;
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
    return blitLocked(blit, settings.operation);
}

// porterDuff: -1 a blit with colour and alpha operations, -2 a fast copy, else the operation.
int Graphics2D::blitLocked(const BlitSettings& st, int porterDuffOp) {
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
    const unsigned ow = st.outputRect.width, oh = st.outputRect.height;
    const bool scaled = st.sourceRect.width != ow || st.sourceRect.height != oh;
    if (scaled) ++m_counters.scaledBlits;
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
        } else {
            for (unsigned y = 0; y < oh; ++y) std::memcpy(out->row(st.outputRect.y + y) + ox, src->row(st.sourceRect.y + y) + sx, bytes);
        }
        return CHIP_OK;
    }
    const bool indexCopy = plainCopy && src->pixelFormat() == Surface::PIXEL_PALETTE8 &&
                           out->pixelFormat() == Surface::PIXEL_PALETTE8;

    std::vector<unsigned> mapX = sampleMap(ow, st.sourceRect.width);
    std::vector<unsigned> mapY = sampleMap(oh, st.sourceRect.height);
    const bool secondScaled = st.second != nullptr && (st.secondRect.width != ow || st.secondRect.height != oh);
    std::vector<unsigned> secondX, secondY;
    if (secondScaled) {
        secondX = sampleMap(ow, st.secondRect.width);
        secondY = sampleMap(oh, st.secondRect.height);
    }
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

    for (unsigned y = 0; y < oh; ++y) {
        const unsigned oy = st.outputRect.y + y;
        const unsigned sy = mapY[y];
        uint8_t* outRow = out->row(oy);
        for (unsigned x = 0; x < ow; ++x) {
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
