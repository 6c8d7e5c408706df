// hal::AnySurface: a rectangle of the screen holding retained draw commands, a member of one
// renderer's z-order (next() is the surface in front of it). Commands handed to it belong to it.
#ifndef HAL_ANYSURFACE_H
#define HAL_ANYSURFACE_H

#include "utilities/URect.h"

namespace hal {

class AnyDrawContext;
class DrawCommand;

class AnySurface {
public:
    virtual ~AnySurface() {}

    virtual void enable(bool on) = 0;
    virtual bool isEnabled() const = 0;
    // Deletes every command.
    virtual void clear() = 0;
    // Puts the top-left corner at the point.
    virtual void move(const UPoint& topLeft) = 0;
    // Deletes every command and takes the new size.
    virtual void resize(int width, int height) = 0;
    virtual URect getBounds() const = 0;
    // Appends a command (bounds relative to the surface); false, the caller keeping it, for none
    // or one already added.
    virtual bool addCommand(DrawCommand* command) = 0;
    // Draws the commands clipped to the surface and the area.
    virtual void execute(AnyDrawContext& context, const URect& area) = 0;
    virtual AnySurface* next() const = 0;
    // Sets the surface in front of this one.
    virtual void insert(AnySurface* surface) = 0;
    virtual bool hasVisibleContent() const = 0;
    // Passes a changed screen rectangle on to the renderer while enabled.
    virtual void notifyDirtyRegion(const URect& rect) = 0;
};

}  // namespace hal

#endif
