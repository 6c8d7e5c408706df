// hal::TextFactory: turns a text into draw commands on a surface: the background rectangle when
// the background colour shows, the layout (hal::TextRenderer) in the logical box, and one
// hal::TextCommand per block, the first added to the surface and the others as its children.
#ifndef HAL_TEXTFACTORY_H
#define HAL_TEXTFACTORY_H

#include "hal/AnyBitmapFont.h"
#include "hal/AnyColourAPI.h"
#include "hal/AnySurface.h"
#include "hal/AnyTextDrawingHandler.h"
#include "hal/TextCommand.h"
#include "hal/TextControls.h"
#include "hal/TextInfo.h"
#include "hal/TextScroller.h"

namespace hal {

class TextFactory : public AnyTextDrawingHandler {
public:
    TextFactory(AnySurface& surface, const AnyBitmapFont& font, const TextControls& controls,
                const TextScroller* scroller);

    // Lays the text out and adds its commands (see hal::TextCommand::drawText): 1, also when there
    // is nothing worth drawing (no text, an empty text without a cursor, a surface without area,
    // a box lower than a line unless pixel clipping); 0 when the layout cannot be made.
    int createTextCommands(const unsigned char* text, int length, const AnyColourAPI& colourAPI, TextInfo* info,
                           const URect* logicalBox);
    // Makes the block's command (which owns the block from then on) and adds it.
    bool handleTextBlock(const AnyLineObj& block, bool moreLines) override;

private:
    AnySurface& m_surface;
    const AnyBitmapFont& m_font;
    TextControls m_controls;
    const TextScroller* m_scroller;
    int m_width;
    int m_height;
    TextCommand* m_first;
};

}  // namespace hal

#endif
