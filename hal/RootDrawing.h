// hal::RootDrawing: the command at the root of a surface; it draws nothing itself and runs its
// children, the surface's commands, with the parent rectangle and clip it is given.
#ifndef HAL_ROOTDRAWING_H
#define HAL_ROOTDRAWING_H

#include "hal/DrawCommand.h"

namespace hal {

class RootDrawing : public DrawCommand {
public:
    bool execute(AnyDrawContext& context, const URect& parent, const URect& clip) override {
        return executeChildren(context, parent, clip);
    }
};

}  // namespace hal

#endif
