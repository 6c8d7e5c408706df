/*
 * Runs a tree of draw commands from the top down: a command moves its bounds by the parent's
 * corner, tests them against the clip, draws itself and hands its own rectangle to its children as
 * their parent. The list is threaded through the sibling pointer inside each child, so a command
 * can stand in one list at a time. Children are deleted with their parent and must therefore come
 * from new.
 */
#include "hal/DrawCommand.h"

#include "hal/AnySurface.h"

namespace hal {

DrawCommand::~DrawCommand() { removeChildren(); }

URect DrawCommand::absolute(const URect& parent) const {
    URect rect = m_bounds;
    rect.Offset(parent.TopLeft());
    return rect;
}

bool DrawCommand::execute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    URect rect = absolute(parent);
    if (!rect.Intersects(clip)) return false;
    bool result = doExecute(context, parent, clip);
    // A failed doExecute does not keep the children from running, and with children present their
    // result replaces the command's own.
    if (m_firstChild != nullptr) result = executeChildren(context, rect, clip);
    return result;
}

bool DrawCommand::doExecute(AnyDrawContext&, const URect&, const URect&) { return true; }

bool DrawCommand::isChild(const DrawCommand& command) const {
    for (const DrawCommand* child = m_firstChild; child != nullptr; child = child->m_nextSibling) {
        if (child == &command) return true;
    }
    return false;
}

bool DrawCommand::addChild(DrawCommand& child) {
    if (&child == this || isChild(child)) return false;
    child.m_nextSibling = nullptr;
    if (m_firstChild == nullptr) {
        m_firstChild = &child;
        return true;
    }
    DrawCommand* last = m_firstChild;
    while (last->m_nextSibling != nullptr) last = last->m_nextSibling;
    last->m_nextSibling = &child;
    return true;
}

void DrawCommand::removeChildren() {
    DrawCommand* child = m_firstChild;
    // The head is cleared before the first delete, so the command never points at a child that is
    // already gone.
    m_firstChild = nullptr;
    while (child != nullptr) {
        // The link lives inside the child, so it has to be read before the delete.
        DrawCommand* next = child->m_nextSibling;
        delete child;  // its own children first
        child = next;
    }
}

bool DrawCommand::executeChildren(AnyDrawContext& context, const URect& parent, const URect& clip) {
    bool result = false;
    for (DrawCommand* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        result = child->execute(context, parent, clip);
    return result;
}

bool DrawCommand::addCommandToSurface(AnySurface& surface, DrawCommand* command) {
    if (command == nullptr) return false;
    if (!surface.addCommand(command)) {
        delete command;
        return false;
    }
    return true;
}

bool DrawCommand::initialiseAndAdd(AnySurface& surface, DrawCommand* command) {
    if (command == nullptr) return false;
    if (!command->initialise()) {
        delete command;
        return false;
    }
    // After false the command no longer exists, whichever step refused it, so the caller must drop
    // its pointer.
    return addCommandToSurface(surface, command);
}

}  // namespace hal
