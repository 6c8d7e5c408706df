// Graphics2D: the chip's 2D engine, done in software on Surfaces. It fills rectangles, blends
// with Porter-Duff operations on premultiplied colour, blits with colour and alpha operations or
// blend equations (a x b + c x d + e over source, second input and constant), scales when the
// source and output rectangles differ in size (nearest pixel, sampled at pixel centres), and
// copies plainly. Fills, copies, Porter-Duff operations and the blend by source alpha between
// A8R8G8B8 surfaces, and copies between surfaces of one 16- or 32-bit format, are pixman's
// (libpixman-1), whose arithmetic is the engine's; scaling and the other formats and operations
// are done by the engine's own loops, a row at a time where they copy or blend.
//
// The work is done at once on the caller's thread; what a real engine would still have queued is
// remembered as pending until a checkpoint, which then answers CHIP_QUEUED and runs the checkpoint
// call-back (on the caller's thread, before it returns) or answers CHIP_OK when nothing is
// pending. A test can make the next operations answer CHIP_ERROR_BUSY without doing anything, as a
// full command queue does.
//
// Arithmetic is on 8-bit channels: x * y / 255 rounded to nearest. A palette surface is read
// through its palette; written, it takes the low byte of the colour as the index, and a plain
// copy between two palette surfaces copies the indices.
#ifndef PLATFORM_CHIP_GRAPHICS2D_H
#define PLATFORM_CHIP_GRAPHICS2D_H

#include "platform/chip/ChipNotifier.h"
#include "platform/chip/Surface.h"

#include <cstdint>
#include <mutex>

struct GraphicsRect {
    int x;
    int y;
    unsigned width;
    unsigned height;
    bool operator==(const GraphicsRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const GraphicsRect& o) const { return !(*this == o); }
};

class Graphics2D {
public:
    enum PorterDuffOp {
        PD_CLEAR, PD_SRC, PD_DST, PD_SRC_OVER, PD_DST_OVER, PD_SRC_IN, PD_DST_IN, PD_SRC_OUT,
        PD_DST_OUT, PD_SRC_ATOP, PD_DST_ATOP, PD_XOR, PD_ADD, PD_OPS
    };
    enum ColourOp {
        COLOUR_COPY_SOURCE,         // the source colour
        COLOUR_USE_CONSTANT_ALPHA,  // source x ca + second x (1 - ca), ca the constant's alpha
        COLOUR_USE_SOURCE_ALPHA,    // source x sa + second x (1 - sa)
        COLOUR_USE_BLEND_EQUATION
    };
    enum AlphaOp {
        ALPHA_COPY_SOURCE,
        ALPHA_COPY_CONSTANT,  // the constant's alpha
        ALPHA_COMBINE,        // sa + da x (1 - sa)
        ALPHA_COPY_SECOND,    // the second input's alpha
        ALPHA_USE_BLEND_EQUATION
    };
    enum BlendFactor {
        F_ZERO, F_HALF, F_ONE,
        F_SOURCE_COLOUR, F_INVERSE_SOURCE_COLOUR, F_SOURCE_ALPHA, F_INVERSE_SOURCE_ALPHA,
        F_SECOND_COLOUR, F_INVERSE_SECOND_COLOUR, F_SECOND_ALPHA, F_INVERSE_SECOND_ALPHA,
        F_CONSTANT_COLOUR, F_INVERSE_CONSTANT_COLOUR, F_CONSTANT_ALPHA, F_INVERSE_CONSTANT_ALPHA
    };
    // a x b + c x d + e, clamped to 0..255; subtract flags negate the c x d and e terms.
    struct BlendEquation {
        int a, b;
        bool subtractCD;
        int c, d;
        bool subtractE;
        int e;
    };

    struct FillSettings {
        Surface* surface;
        GraphicsRect rect;
        uint32_t colour;  // A8R8G8B8 (a palette index in its low byte)
    };

    struct PorterDuffFillSettings {
        int operation;  // PorterDuffOp
        Surface* surface;
        GraphicsRect rect;
        uint32_t colour;  // premultiplied A8R8G8B8
    };

    struct BlitSettings {
        Surface* source;
        GraphicsRect sourceRect;
        Surface* second;  // null: none (read as transparent black)
        GraphicsRect secondRect;
        Surface* output;
        GraphicsRect outputRect;
        int colourOp;  // ColourOp
        int alphaOp;   // AlphaOp
        BlendEquation colourBlend;
        BlendEquation alphaBlend;
        uint32_t constantColour;
    };

    struct PorterDuffBlitSettings {
        int operation;
        Surface* source;
        GraphicsRect sourceRect;
        Surface* second;  // the destination read as background; null: transparent black
        GraphicsRect secondRect;
        Surface* output;
        GraphicsRect outputRect;
    };

    struct Counters {
        unsigned fills;
        unsigned porterDuffFills;
        unsigned blits;
        unsigned fastBlits;
        unsigned porterDuffBlits;
        unsigned checkpoints;
        unsigned busyAnswers;
        unsigned scaledBlits;
    };

    Graphics2D();

    static void getDefaultBlitSettings(BlitSettings* settings);
    static void getDefaultPorterDuffBlitSettings(PorterDuffBlitSettings* settings);

    // Results: CHIP_OK, CHIP_ERROR_BAD_ARGUMENT (a null surface, a rectangle outside its surface),
    // CHIP_ERROR_BUSY (injected). A rectangle of zero width or height does nothing.
    int fill(const FillSettings& settings);
    int porterDuffFill(const PorterDuffFillSettings& settings);
    int blit(const BlitSettings& settings);
    // A plain copy of colour and alpha (scaling when the sizes differ).
    int fastBlit(Surface* output, const GraphicsRect& outputRect, Surface* source, const GraphicsRect& sourceRect);
    // The same copy writing only the part of the output rectangle inside clip (null: all of it); a
    // scaled copy samples as the whole one does, so that copying the parts of a picture one by one
    // gives the picture copied at once.
    int fastBlit(Surface* output, const GraphicsRect& outputRect, Surface* source, const GraphicsRect& sourceRect,
                 const GraphicsRect* clip);
    // The same copy scaled through the filters of a scaler (ScaleFilter: 1 the nearest pixel, 2
    // bilinear), one per axis: between A8R8G8B8 surfaces a filter 2 weighs the source pixels
    // around each output pixel's centre; otherwise it is the fast copy.
    int filteredBlit(Surface* output, const GraphicsRect& outputRect, Surface* source, const GraphicsRect& sourceRect,
                     const GraphicsRect* clip, unsigned horizontalFilter, unsigned verticalFilter);
    int porterDuffBlit(const PorterDuffBlitSettings& settings);

    // The call-back run when a checkpoint finds work pending.
    void setCheckpointCallback(const ChipCallback& callback);
    int checkpoint();

    // The next count operations (fills, blits, copies; not checkpoints) answer CHIP_ERROR_BUSY.
    void answerBusy(unsigned count);
    Counters counters() const;
    // Nothing pending, no busy answers, counters at 0 (the checkpoint call-back stays).
    void reset();

private:
    Graphics2D(const Graphics2D&) = delete;
    Graphics2D& operator=(const Graphics2D&) = delete;

    int beginLocked();  // busy answer or CHIP_OK; m_mutex held
    int blitLocked(const BlitSettings& settings, int porterDuff, const GraphicsRect* clip);
    bool pixmanBlitLocked(const BlitSettings& settings, int porterDuff);

    mutable std::mutex m_mutex;  // guards the fields below and serialises the engine's work
    ChipCallback m_checkpointCallback;
    bool m_pending;
    unsigned m_busyAnswers;
    Counters m_counters;
};

#endif
