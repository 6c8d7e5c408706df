// hal::DrawCommand: the base of every draw command: bounds relative to the parent, and a tree of
// child commands it owns (first child, next sibling). Executing a command whose absolute bounds
// miss the clip draws nothing and visits no child; otherwise the command draws itself (doExecute,
// never outside the clip) and then its children with its absolute rectangle as their parent.
#ifndef HAL_DRAWCOMMAND_H
#define HAL_DRAWCOMMAND_H

#include "hal/AnyDrawCommand.h"

namespace hal {

class AnySurface;

class DrawCommand : public AnyDrawCommand {
public:
    DrawCommand() : m_firstChild(nullptr), m_nextSibling(nullptr) {}
    explicit DrawCommand(const URect& bounds) : m_bounds(bounds), m_firstChild(nullptr), m_nextSibling(nullptr) {}
    ~DrawCommand() override;

    bool execute(AnyDrawContext& context, const URect& parent, const URect& clip) override;
    URect getBounds() const override { return m_bounds; }
    // Prepares the command before it is handed to a surface; true unless a command overrides it.
    virtual bool initialise() { return true; }
    // Draws the command itself; nothing unless overridden.
    virtual bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip);

    // Appends the command as the last child; false, the tree unchanged, when it is one already.
    bool addChild(DrawCommand& child);
    bool hasChild() const { return m_firstChild != nullptr; }
    // The children in order: the first, then each one's next sibling (null after the last).
    const DrawCommand* firstChild() const { return m_firstChild; }
    const DrawCommand* nextSibling() const { return m_nextSibling; }
    bool isChild(const DrawCommand& command) const;
    // Deletes every child, depth first, siblings in order.
    void removeChildren();
    // Executes every child in order; the last child's result.
    bool executeChildren(AnyDrawContext& context, const URect& parent, const URect& clip);

    // Hands a command to a surface: false for none; a refused command is deleted and false
    // returned; otherwise the surface owns it.
    static bool addCommandToSurface(AnySurface& surface, DrawCommand* command);
    // Creates nothing: initialises the command (deleting it when that fails) and hands it over.
    static bool initialiseAndAdd(AnySurface& surface, DrawCommand* command);

protected:
    void setBounds(const URect& bounds) { m_bounds = bounds; }
    // The bounds moved by the parent's top-left corner.
    URect absolute(const URect& parent) const;

private:
    DrawCommand(const DrawCommand&) = delete;
    DrawCommand& operator=(const DrawCommand&) = delete;

    URect m_bounds;
    DrawCommand* m_firstChild;
    DrawCommand* m_nextSibling;
};

}  // namespace hal

#endif
