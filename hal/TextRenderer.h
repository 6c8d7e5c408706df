// hal::TextRenderer: the layout of one text: it reads the UTF-8 bytes into lines of blocks in the
// logical space (markup, tabs, line breaks, word wrap), then places each line horizontally
// (logical truncation and squeezing for fonts that scale, scaling to the output, alignment) and
// the lines vertically, and marks the lines that lie within the box for drawing. It owns the lines
// until the blocks are handed on.
//
// Coordinates: the logical inner box is relative to the logical box (the surface itself for UI
// text, a rectangle of MHEG's 720 x 576 scene otherwise), its left moved right by the font's
// logical left offset; the physical inner box is in output pixels relative to the surface, its
// left moved right by the font's left offset. Blocks end up in surface pixels.
#ifndef HAL_TEXTRENDERER_H
#define HAL_TEXTRENDERER_H

#include "hal/AnyColourAPI.h"
#include "hal/AnyTextDrawingHandler.h"
#include "hal/Line.h"
#include "hal/TextInfo.h"

namespace hal {

class TextRenderer {
public:
    TextRenderer(int surfaceWidth, const URect& surfaceBounds, const URect& logicalBox, const URect& physicalInner,
                 const URect& logicalInner, const Ratio& horizontalRatio, const Ratio& verticalRatio,
                 const AnyBitmapFont& font, const TextControls& controls);
    ~TextRenderer() { deleteLines(); }

    // Lays out length bytes of text (never reading past them); colour markup is converted to
    // pixel values with the colour API.
    void process(const unsigned char* text, int length, const AnyColourAPI& colourAPI);
    // Clears the report and fills it: the width each line needs, the text's height.
    void getTextInfo(TextInfo& info) const;
    // Hands every block to the handler; the renderer keeps them.
    void outputTextBlocks(AnyTextDrawingHandler& handler) const;
    // Hands over every block that has a character array (the handler owns it then) and deletes
    // those without.
    void transferOwnershipOfTextBlocks(AnyTextDrawingHandler& handler);
    void deleteLines();

    const Line* firstLine() const { return m_firstLine; }
    int lineCount() const;

private:
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    void readCharacters(const unsigned char* text, int length, const AnyColourAPI& colourAPI);
    bool appendLine();
    void positionHorizontally(Line& line, bool lastLine);
    void truncateLogically(Line& line);
    void squeeze(LineObj& block);
    void centre(Line& line, LineObj& block);
    void alignEnd(LineObj& block);
    void justify(Line& line);
    void positionVertically();
    int logicalLength(const LineObj& block) const;
    // A block holding characters first to end - 1 of the block, or null.
    LineObj* slice(const LineObj& block, int first, int end) const;
    long physicalWidth(const LineObj& block, long* overhang) const;

    int m_surfaceWidth;
    URect m_physical;
    URect m_logical;
    Ratio m_horizontalRatio;
    Ratio m_verticalRatio;
    int m_originX;
    int m_originY;
    int m_surfaceLeft;
    TextControls m_controls;
    const AnyBitmapFont& m_font;
    Line* m_firstLine;
    Line* m_lastLine;
};

}  // namespace hal

#endif
