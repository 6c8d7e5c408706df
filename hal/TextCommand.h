// hal::TextCommand: the draw command of one laid-out text block (it owns the block): when its
// surface is rendered it draws the block glyph by glyph, left to right, or from the last
// character leftwards for end-justified text, applying the block's colour changes, drawing the
// cursor, ending text cut at the box with "...", keeping glyphs to the box (pixel by pixel, or
// whole glyphs within the vertical tolerance) and moving with the surface's text scroller. Its
// bounds are the whole surface.
//
// hal::TextCommand::drawText is the front end of all text drawing: it lays a UTF-8 text out on a
// surface (hal::TextFactory) and adds one command per block.
#ifndef HAL_TEXTCOMMAND_H
#define HAL_TEXTCOMMAND_H

#include "hal/AnyBitmapFont.h"
#include "hal/AnyColourAPI.h"
#include "hal/AnyDrawContext.h"
#include "hal/AnyLineObj.h"
#include "hal/AnySurface.h"
#include "hal/DrawCommand.h"
#include "hal/TextControls.h"
#include "hal/TextInfo.h"
#include "hal/TextScroller.h"

namespace hal {

class TextCommand : public DrawCommand {
public:
    // Hands out the codes of a block in drawing order with each one's index and pen x (whole
    // pixels); the pen is kept in 64ths of a pixel.
    class AnyDrawTextHelper {
    public:
        virtual ~AnyDrawTextHelper() {}
        // The next code, or null at the end.
        virtual const unsigned short* nextCharacter(int& index, int& penX, const Ratio* scale) = 0;
    };

    // Codes first to last; after each the pen moves right by its advance (kerned with the next
    // code) plus the spacing. Past the end it reports index last + 1 (unless last is -1) and the
    // pen after the last code.
    class LeftToRightDrawTextHelper : public AnyDrawTextHelper {
    public:
        LeftToRightDrawTextHelper(const AnyBitmapFont& font, const unsigned short* codes, int first, int last,
                                  int spacing, int startX);
        const unsigned short* nextCharacter(int& index, int& penX, const Ratio* scale) override;

    private:
        const AnyBitmapFont& m_font;
        const unsigned short* m_codes;
        int m_next;
        int m_last;
        long m_spacing64;
        long m_pen64;
    };

    // Codes last down to first, the pen starting at the last code's position and moving left,
    // before each earlier code, by that code's advance kerned with the one after it, plus the
    // spacing.
    class RightToLeftDrawTextHelper : public AnyDrawTextHelper {
    public:
        RightToLeftDrawTextHelper(const AnyBitmapFont& font, const unsigned short* codes, int first, int last,
                                  int spacing, int startX);
        const unsigned short* nextCharacter(int& index, int& penX, const Ratio* scale) override;

    private:
        const AnyBitmapFont& m_font;
        const unsigned short* m_codes;
        int m_first;
        int m_next;
        long m_spacing64;
        long m_pen64;
    };

    // Takes ownership of the block.
    TextCommand(int surfaceWidth, int surfaceHeight, const AnyBitmapFont& font, const AnyLineObj& block,
                const TextControls& controls, bool moreLines, const TextScroller* scroller);
    ~TextCommand() override;

    bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) override;

    // Lays the text (length bytes of UTF-8) out on the surface and adds its commands; fills the
    // report when given. The logical box places the text in MHEG's 720 x 576 space; without one
    // the surface's own bounds are the box and nothing is scaled. Returns 1 (0 when memory ran out
    // before anything was laid out).
    static int drawText(AnySurface& surface, const AnyColourAPI& colourAPI, const unsigned char* text, int length,
                        const AnyBitmapFont& font, const TextControls& controls, const TextScroller* scroller,
                        TextInfo* info, URect* logicalBox);

    const AnyLineObj& block() const { return *m_block; }

    // The steps of doExecute.
    // Whether the block is drawn at pen y (relative to the target), with which tolerance.
    bool shouldRenderText(int y, const URect& target, const URect& box, int* tolerance) const;
    // The number of characters drawn before "...", or -1 for no ellipsis (clipping other than 1,
    // or the text fits).
    int ellipsisPosition(const URect& target) const;
    bool lastVisibleWrappedLine(const URect& target) const;
    // The block's y where the scroller (if any) has moved it, relative to the target.
    int scrolledY() const;
    // The inked width of the first count characters with "..." after them (64ths of a pixel).
    long getPhysicalTextWidthWithEllipsis(int count) const;

private:
    struct RenderState {
        zaze::ColourData colour;
        int lastIndex;
        int endX;
    };

    void renderText(AnyDrawContext& context, const URect& redraw, AnyDrawTextHelper& helper, const URect& box,
                    const UPoint& pen, const Ratio* scale, int tolerance, RenderState& state) const;
    void drawCharacter(AnyDrawContext& context, const URect& screen, const UPoint& pen, const unsigned char* bitmap,
                       const GlyphDimensions& glyph, int pitch, const zaze::ColourData& colour, const URect& redraw,
                       const URect& box, int tolerance) const;
    void drawCursor(AnyDrawContext& context, const UPoint& pen, const GlyphDimensions& glyph, const URect& clip) const;

    const AnyBitmapFont& m_font;
    AnyLineObj* m_block;
    TextControls m_controls;
    bool m_moreLines;
    bool m_hasSpace;
    GlyphDimensions m_space;
    bool m_hasFullStop;
    GlyphDimensions m_fullStop;
    const TextScroller* m_scroller;
};

}  // namespace hal

#endif
