// hal::AnyLineObj: one laid-out text block as the text command draws it: its position (relative to
// the surface), its character codes, the cursor (-1 for none), its style changes, its horizontal
// justification, whether the layout marked it for drawing (with a vertical tolerance) and the
// horizontal squeeze of its glyphs (none when null).
#ifndef HAL_ANYLINEOBJ_H
#define HAL_ANYLINEOBJ_H

#include "hal/StyleChange.h"
#include "hal/TextEnumerations.h"
#include "utilities/Ratio.h"

namespace hal {

class AnyLineObj {
public:
    virtual int getXPos() const = 0;
    virtual int getYPos() const = 0;
    virtual const unsigned short* getText() const = 0;
    virtual int getTextLen() const = 0;
    virtual int getCursorPosition() const = 0;
    virtual const StyleChange* getStyleChanges() const = 0;
    virtual justification getHorizontalJustification() const = 0;
    // Whether the block is to be drawn; its tolerance is stored through the pointer when given.
    virtual bool shouldRenderText(int* tolerance) const = 0;
    virtual const Ratio* getHorizontalRatio() const = 0;
    virtual ~AnyLineObj() {}
};

}  // namespace hal

#endif
