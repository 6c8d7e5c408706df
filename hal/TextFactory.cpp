/*
 * Queues the drawing of one text on a surface. createTextCommands adds the background before any
 * text command, then works out the inner box twice, in logical units and in output pixels, and
 * gives both to a renderer that lives only for the call. The renderer hands its blocks back
 * through handleTextBlock, which wraps each in a command sized by m_width and m_height, so both
 * must be set before the hand-over.
 */
#include "hal/TextFactory.h"

#include "hal/Pen.h"
#include "hal/RectCommand.h"
#include "hal/TextArithmetic.h"
#include "hal/TextRenderer.h"

#include <memory>
#include <new>

namespace hal {

TextFactory::TextFactory(AnySurface& surface, const AnyBitmapFont& font, const TextControls& controls,
                         const TextScroller* scroller)
    : m_surface(surface), m_font(font), m_controls(controls), m_scroller(scroller), m_width(0), m_height(0),
      m_first(nullptr) {}

int TextFactory::createTextCommands(const unsigned char* text, int length, const AnyColourAPI& colourAPI,
                                    TextInfo* info, const URect* logicalBox) {
    const URect bounds = m_surface.getBounds();
    const URect box = logicalBox != nullptr ? *logicalBox : bounds;
    m_width = bounds.Width();
    m_height = bounds.Height();
    if (m_width <= 0 || m_height <= 0) return 1;

    const zaze::ColourData& background = m_controls.backgroundColour();
    if (!colourAPI.isFullyTransparent(background)) {
        DrawCommand::addCommandToSurface(
            m_surface, new (std::nothrow) RectCommand(Pen(background, background, 0, true, 0),
                                                      URect(UPoint(0, 0), USize(m_width, m_height))));
    }

    bool worthIt = text != nullptr && (length > 0 || m_controls.cursorShown()) &&
                   (m_controls.clipping() == clip_pixels || box.Height() >= m_font.getLogicalHeightInPixels());
    if (!worthIt) return 1;

    const URect& margins = m_controls.margins();
    // Relative to the logical box, not to the surface: the box's own left and top are added only
    // when the edges are scaled below.
    const URect logicalInner(UPoint(margins.left, margins.top),
                             UPoint(box.Width() - margins.right, box.Height() - margins.bottom));
    Ratio horizontal(1, 1), vertical(1, 1);
    URect physicalInner = logicalInner;
    if (logicalBox != nullptr && m_controls.outputWidth() != 720 && m_controls.outputHeight() != 576) {
        horizontal = Ratio(int(m_controls.outputWidth()), 720);
        vertical = Ratio(int(m_controls.outputHeight()), 576);
        // The box's place is added before scaling and the surface's taken off after it. On a 1280
        // x 720 output, edge 100 in a box at 20 gives 120 x 1280 / 720 = 213, less a surface left
        // of 13 = 200.
        auto scale = [](long long edge, const Ratio& r) {
            return int(divideRoundingDown(edge * r.numerator(), r.denominator()));
        };
        physicalInner.left = scale(logicalInner.left + box.left, horizontal) - bounds.left;
        physicalInner.right = scale(logicalInner.right + box.left, horizontal) - bounds.left;
        physicalInner.top = scale(logicalInner.top + box.top, vertical) - bounds.top;
        physicalInner.bottom = scale(logicalInner.bottom + box.top, vertical) - bounds.top;
    }

    std::unique_ptr<TextRenderer> renderer(new (std::nothrow) TextRenderer(
        m_width, bounds, box, physicalInner, logicalInner, horizontal, vertical, m_font, m_controls));
    if (!renderer) return 0;
    renderer->process(text, length, colourAPI);
    // The report measures the lines' blocks, so it must be filled before the next call gives them
    // away.
    if (info != nullptr) renderer->getTextInfo(*info);
    renderer->transferOwnershipOfTextBlocks(*this);
    return 1;
}

bool TextFactory::handleTextBlock(const AnyLineObj& block, bool moreLines) {
    TextCommand* command =
        new (std::nothrow) TextCommand(m_width, m_height, m_font, block, m_controls, moreLines, m_scroller);
    // If no command can be made, nothing else would own the block, so it is deleted here; once the
    // command exists, deleting the command covers both.
    if (command == nullptr) {
        delete &block;
        return false;
    }
    if (m_first == nullptr) {
        if (!DrawCommand::addCommandToSurface(m_surface, command)) return false;
        m_first = command;
        return true;
    }
    if (!m_first->addChild(*command)) {
        delete command;
        return false;
    }
    return true;
}

}  // namespace hal
