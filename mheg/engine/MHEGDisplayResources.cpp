/*
 * Sets up drawing on the on-screen display and converts scene units to its pixels. initialise
 * reads the OSD's size and colour model, then builds a chain: blit and palette, the factory, the
 * draw context and the renderer; destroy takes it down in reverse. setOsdSize derives ratios from
 * a scene of 720 by 576, which scale surfaces, pens and angles, while bitmaps are measured against
 * a frame chosen by their resolution. Colours are palette indices, blended through a table
 * computed once. A font provider has to be set after initialise, which discards the previous one.
 */
#include "mheg/engine/MHEGDisplayResources.h"

#include "hal/Factory.h"
#include "ivra/diru/DiruOsd.h"
#include "mheg/engine/LineArt.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/host/AnyMhegFontProvider.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_os.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

QuoltTracer s_tracer("mheg_display", false);

constexpr int kColours = MHEGPalette::num_mheg_colours;
// Entries 0 to 138 are taken as opaque by the blend table and by nearestOpaque, so both depend on
// the order of the palette.
constexpr int kLastOpaque = 138;

// Rows by source, columns by destination: an opaque source covers, the
// transparent one shows the destination, a translucent one over an opaque
// colour gives the opaque colour nearest their blend and over a translucent or
// transparent colour stays itself.
struct BlendTable {
    unsigned char entries[kColours][kColours];
    BlendTable() {
        for (int source = 0; source < kColours; ++source) {
            for (int destination = 0; destination < kColours; ++destination) {
                unsigned char entry = static_cast<unsigned char>(source);
                if (source == MHEGPalette::transparent) {
                    entry = static_cast<unsigned char>(destination);
                } else if (source > kLastOpaque && destination <= kLastOpaque) {
                    const unsigned char* s = MHEGPalette::colours[source];
                    const unsigned char* d = MHEGPalette::colours[destination];
                    // The weights add up to 255, about 70 percent source and 30 percent
                    // destination, and the 127 rounds to nearest: 255 over 0 gives 45772 / 255 =
                    // 179.
                    auto mix = [](int top, int bottom) { return (179 * top + 76 * bottom + 127) / 255; };
                    // nearestOpaque must not use blendTable, as it runs here while that table is
                    // still being built.
                    entry = MHEGPaletteAPI::nearestOpaque(mix(s[1], d[1]), mix(s[2], d[2]), mix(s[3], d[3]));
                }
                entries[source][destination] = entry;
            }
        }
    }
};

// Built on the first call and kept until the program ends, so the rows that getBlendRow hands out
// stay valid.
const BlendTable& blendTable() {
    static const BlendTable table;
    return table;
}

// Rounds towards minus infinity where plain division rounds towards zero: -7 / 2 gives -4, not -3.
// Points left of or above the origin are thus rounded the same way as the others.
long long floorDivide(long long numerator, long long denominator) {
    long long quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
    return quotient;
}

// Scene points and sizes reach the whole integer line (positions and boxes come from the
// broadcast), so the scaled ones stop at its ends.
int clamped(long long value) { return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value))); }

long long scaledWide(long long value, const Ratio& ratio) { return floorDivide(value * ratio.numerator(), ratio.denominator()); }

int scaled(int value, const Ratio& ratio) { return clamped(scaledWide(value, ratio)); }

// Scales both edges and takes the difference, so neighbouring boxes still meet. At 16/9, a width
// of 1 becomes 1 at position 0 and 2 at position 1, and together they fill the 3 that a width of 2
// gets at position 0.
int scaledSpan(int from, int length, const Ratio& ratio) {
    return clamped(scaledWide((long long)from + length, ratio) - scaledWide(from, ratio));
}

// Exact matches: in createScaledBitmap these two values select a 1280 by 720 frame and the next
// two 1920 by 1080, while other values leave it at 720 by 576.
bool isHdResolution(int dpm) { return dpm == 3543 || dpm == 3500; }
bool isFullHdResolution(int dpm) { return dpm == 5315 || dpm == 5300; }

}  // namespace

// ---- MHEGPaletteAPI ----

MHEGPaletteAPI::MHEGPaletteAPI() { blendTable(); }

zaze::Colour MHEGPaletteAPI::getColourAtIndex(unsigned char index) const {
    return m_palette[index < kColours ? index : MHEGPalette::transparent];
}

// Tests the entry's first byte, where 255 means opaque, so a partly transparent colour answers
// true as well.
bool MHEGPaletteAPI::isTransparent(unsigned char index) const { return index < kColours && MHEGPalette::colours[index][0] != 255; }

unsigned char MHEGPaletteAPI::blendColours(unsigned char source, unsigned char destination) const {
    if (source >= kColours) source = MHEGPalette::transparent;
    if (destination >= kColours) destination = MHEGPalette::transparent;
    return blendTable().entries[source][destination];
}

// The row is indexed by destination. Unlike blendColours, it leaves keeping that index below
// kColours to the caller.
const unsigned char* MHEGPaletteAPI::getBlendRow(unsigned char source) const {
    return blendTable().entries[source < kColours ? source : MHEGPalette::transparent];
}

unsigned char MHEGPaletteAPI::getNearestColour(const zaze::Colour& colour, zaze::Colour* out) const {
    return m_palette.nearest(colour, out);
}

unsigned char MHEGPaletteAPI::nearestOpaque(int red, int green, int blue) {
    int best = 0;
    long bestDistance = -1;
    for (int index = 0; index <= kLastOpaque; ++index) {
        const unsigned char* entry = MHEGPalette::colours[index];
        long dr = red - entry[1], dg = green - entry[2], db = blue - entry[3];
        long distance = dr * dr + dg * dg + db * db;
        // The negative start value makes the first entry win unconditionally; after that a tie
        // keeps the lower index.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return static_cast<unsigned char>(best);
}

// ---- MHEGBlit ----

bool MHEGBlit::lockOsd(void** buffer, int* pitch) {
    if (buffer == nullptr || pitch == nullptr) return false;
    return DIRU_OsdLock(*buffer, *pitch) > 0;
}

bool MHEGBlit::unlockOsd(const URect& changed) {
    DIRU_OsdUnlock(changed.left, changed.top, changed.right, changed.bottom);
    return true;
}

// ---- MHEGDisplayResources ----

MHEGDisplayResources::~MHEGDisplayResources() { destroy(); }

void MHEGDisplayResources::setOsdSize(unsigned width, unsigned height) {
    m_width = width;
    m_height = height;
    // A size with a zero in it counts as unscaled, which leaves the ratios at 1 instead of 0.
    m_scaling = !(width == 720 && height == 576) && width > 0 && height > 0;
    if (!m_scaling) {
        m_horizontal = m_vertical = m_pen = Ratio(1);
        return;
    }
    m_horizontal = Ratio(int(width), 720).simplify();
    m_vertical = Ratio(int(height), 576).simplify();
    // The pen has one width for both directions, so it takes the mean: 1280 by 720 gives 16/9 and
    // 5/4, hence 109/72.
    m_pen = ((m_horizontal + m_vertical) / Ratio(2)).simplify();
}

bool MHEGDisplayResources::initialise() {
    // Lets initialise be called again, for instance after a change of OSD size, without leaking
    // the earlier objects.
    destroy();
    unsigned width = 0, height = 0;
    DIRU_OsdGetResolution(width, height);
    int model = DIRU_OsdGetColourModel(nullptr);
    m_model = model == 1 || model == 2 ? model : 0;
    setOsdSize(width, height);
    m_blit = new (mheg_alloc) MHEGBlit;
    // Each step runs only if the one before it succeeded. destroy has left the pointers null, so a
    // failure anywhere shows up as a null renderer and one test below covers the chain.
    if (m_blit != nullptr) m_palette = new (mheg_alloc) MHEGPaletteAPI;
    if (m_palette != nullptr) {
        m_factory = hal::createFactory(hal::ScreenSize(int(width), int(height)),
                                       zaze::ColourModel(static_cast<zaze::ColourModel::Model>(m_model)), m_palette);
    }
    if (m_factory != nullptr) m_context = m_factory->createOnScreenDrawContext(*m_blit, true);
    if (m_context != nullptr) m_renderer = m_factory->createRenderer("mheg", *m_context);
    if (m_renderer == nullptr) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("no renderer for the %ux%u OSD (model %d)\n", width, height, m_model));
        destroy();
        return false;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("OSD %ux%u, colour model %d\n", width, height, m_model));
    return true;
}

// Users go before what they were built on: fonts were given the factory, the renderer the context,
// the context the blit and the factory the palette. The pointers are cleared, so a second call
// does nothing.
void MHEGDisplayResources::destroy() {
    delete m_fonts;
    m_fonts = nullptr;
    delete m_renderer;
    m_renderer = nullptr;
    delete m_context;
    m_context = nullptr;
    delete m_factory;
    m_factory = nullptr;
    delete m_palette;
    m_palette = nullptr;
    delete m_blit;
    m_blit = nullptr;
}

bool MHEGDisplayResources::setFontProvider(AnyMhegFontProvider* provider) {
    if (provider == nullptr) return false;
    // The provider is owned from here on, even on failure, when it is deleted and the previous one
    // stays in use.
    if (!provider->initialise(m_factory, m_width, m_height, m_model != 0)) {
        delete provider;
        return false;
    }
    delete m_fonts;
    m_fonts = provider;
    return true;
}

int MHEGDisplayResources::addFont(const char* name, const unsigned char* data, unsigned length) {
    return m_fonts != nullptr ? m_fonts->addFont(name, data, length) : -1;
}

bool MHEGDisplayResources::removeFont(int index) { return m_fonts != nullptr && m_fonts->removeFont(index); }

int MHEGDisplayResources::getFontIndex(const char* name) const { return m_fonts != nullptr ? m_fonts->getFontIndex(name) : -1; }

hal::AnyBitmapFont* MHEGDisplayResources::getMhegFont(int index, int size, int style, bool downloaded) {
    if (m_fonts == nullptr) return nullptr;
    return m_fonts->getFont(index, size, static_cast<unsigned char>(style), downloaded ? 1 : 0);
}

hal::AnyMutableImage* MHEGDisplayResources::createBitmapFromPng(const unsigned char* data, unsigned length) {
    return m_factory != nullptr ? m_factory->createPngImage(data, length) : nullptr;
}

hal::AnyMutableImage* MHEGDisplayResources::createBitmapFromJpeg(const unsigned char* data, unsigned length) {
    return m_factory != nullptr ? m_factory->createJpegImage(data, length) : nullptr;
}

// True with a null out means that the image is to be used as it is; false means that scaling was
// tried and failed. Both directions must agree on a larger frame, otherwise 720 by 576 is assumed.
bool MHEGDisplayResources::createScaledBitmap(const hal::AnyImage& image, int x, int y, hal::AnyMutableImage*& out) {
    out = nullptr;
    if (!m_scaling) return true;
    int frameWidth = 720, frameHeight = 576;
    const int horizontal = image.horizontalResDpm(), vertical = image.verticalResDpm();
    if (isHdResolution(vertical)) {
        if (isHdResolution(horizontal)) {
            frameWidth = 1280;
            frameHeight = 720;
        }
    } else if (isFullHdResolution(vertical)) {
        if (isFullHdResolution(horizontal)) {
            frameWidth = 1920;
            frameHeight = 1080;
        }
    }
    if ((unsigned(frameWidth) == m_width && unsigned(frameHeight) == m_height) || m_factory == nullptr) return true;
    auto along = [](int position, int size, unsigned osd, int frame) {
        // Scales the two edges like scaledSpan, but from the image's frame: on a 1920 wide OSD
        // with a 1280 frame, one pixel at position 1 becomes 3 - 1 = 2 wide.
        return int(floorDivide(((long long)position + size) * osd, frame) - floorDivide((long long)position * osd, frame));
    };
    int width = along(x, image.width(), m_width, frameWidth);
    int height = along(y, image.height(), m_height, frameHeight);
    out = m_factory->createScaledImage(image, width, height);
    return out != nullptr;
}

hal::AnySurface* MHEGDisplayResources::createSurface(int x, int y, int width, int height) {
    if (m_factory == nullptr || m_renderer == nullptr) return nullptr;
    return m_factory->createSurface(*m_renderer, scaleX(x), scaleY(y), scaleWidth(x, width), scaleHeight(y, height));
}

hal::AnySurface* MHEGDisplayResources::createVideoSurface(int x, int y, int width, int height) {
    if (m_factory == nullptr || m_renderer == nullptr) return nullptr;
    return m_factory->createVideoSurface(*m_renderer, scaleX(x), scaleY(y), scaleWidth(x, width), scaleHeight(y, height));
}

// The canvas keeps a reference to the pen, so the pen must outlive it. On success it also takes
// over the surface and the off-screen context, which has the same scaled size.
hal::AnySurface* MHEGDisplayResources::createDynamicLineArtSurface(const hal::Pen& pen, int x, int y, int width, int height, int border) {
    if (m_factory == nullptr || m_renderer == nullptr) return nullptr;
    hal::AnyDrawContext* context = m_factory->createOffScreenDrawContext(scaleWidth(x, width), scaleHeight(y, height));
    hal::AnySurface* surface = createSurface(x, y, width, height);
    hal::AnySurface* canvas = nullptr;
    if (context != nullptr && surface != nullptr)
        canvas = new (mheg_alloc) DynamicLineArtSurface(surface, context, pen, scalePenWidth(border));
    if (canvas == nullptr) {
        // Either one may have been made without the other, and deleting null does nothing, so this
        // covers each way of failing.
        delete surface;
        delete context;
    }
    return canvas;
}

int MHEGDisplayResources::scaleX(int x) const { return scaled(x, m_horizontal); }

int MHEGDisplayResources::scaleY(int y) const { return scaled(y, m_vertical); }

int MHEGDisplayResources::scaleWidth(int x, int width) const { return scaledSpan(x, width, m_horizontal); }

int MHEGDisplayResources::scaleHeight(int y, int height) const { return scaledSpan(y, height, m_vertical); }

// Widths stop at 255. With the 109/72 of a 1280 by 720 OSD, a width of 2 gives 218 / 72, rounded
// down to 3.
int MHEGDisplayResources::scalePenWidth(int width) const {
    int pen = scaled(width, m_pen);
    return pen > 255 ? 255 : pen;
}

int MHEGDisplayResources::scaleAngle(int angle) const {
    // A full turn is 23040 units, 64 to a degree, so 5760 is a quarter. Multiples of it lie on the
    // axes, which scaling does not turn, and tan has no finite value at odd quarters.
    if (!m_scaling || angle % 5760 == 0) return angle;
    const double t = std::tan(angle * 2 * 3.1415927410125732 / 23040);
    const double e = std::atan(t * (double(m_horizontal.denominator()) * m_vertical.numerator()) /
                               (double(m_horizontal.numerator()) * m_vertical.denominator()));
    int q = angle / 5760;
    // atan answers between -90 and 90 degrees, so the quarter is rounded to the nearest half turn:
    // 0 stays 0, 1 and 2 become 2, and 3 becomes 4.
    q = q + q % 2;
    // On 1280 by 720 the slope is multiplied by 45/64, so 45 degrees (2880) becomes about 35.11
    // (2247), and 135 degrees (8640) becomes 180 - 35.11, or 9272.
    return int(std::trunc((q * 90 + e * 360 / 6.2831854820251465) * 64));
}

// Gives a number from 1 to n, and 1 when n is below 2. The generator is seeded from the time once,
// on the first call that needs it; seeding again within the same second would repeat the sequence.
int MHEGDisplayResources::random(int n) {
    static bool seeded = false;
    if (n < 2) return 1;
    if (!seeded) {
        std::srand(unsigned(ZIDAD_Time()));
        seeded = true;
    }
    return 1 + std::rand() % n;
}
