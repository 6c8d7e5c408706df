// hal::AnyDrawCommand: a retained drawing primitive executed against a draw context within a
// parent rectangle (its bounds are relative to the parent's top-left corner) and a clip.
#ifndef HAL_ANYDRAWCOMMAND_H
#define HAL_ANYDRAWCOMMAND_H

#include "utilities/URect.h"

namespace hal {

class AnyDrawContext;

class AnyDrawCommand {
public:
    virtual bool execute(AnyDrawContext& context, const URect& parent, const URect& clip) = 0;
    virtual URect getBounds() const = 0;
    virtual ~AnyDrawCommand() {}
};

}  // namespace hal

#endif
