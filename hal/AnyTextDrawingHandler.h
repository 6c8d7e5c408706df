// hal::AnyTextDrawingHandler: what receives the blocks of a finished layout, one by one, with
// whether more lines follow the block's line.
#ifndef HAL_ANYTEXTDRAWINGHANDLER_H
#define HAL_ANYTEXTDRAWINGHANDLER_H

#include "hal/AnyLineObj.h"

namespace hal {

class AnyTextDrawingHandler {
public:
    virtual ~AnyTextDrawingHandler() {}
    virtual bool handleTextBlock(const AnyLineObj& block, bool moreLines) = 0;
};

}  // namespace hal

#endif
