// The elementary action dispatcher: one decoded action run in the context of a group (the group
// of the link, or of the list, that holds it). The target is resolved in that group, the group is
// stored on it as its calling group, and the target's operation for the action is called; a few
// actions act on the application as a whole. Each action run is traced ("mheg_action", level 4:
// name, target, result). Engine thread only.
#ifndef MHEG_ENGINE_ACTIONDISPATCH_H
#define MHEG_ENGINE_ACTIONDISPATCH_H

#include "mheg/asn1/MhegAsn1Types.h"

class Group;

// False only when CallActionSlot could not queue its actions (the application has then quit).
bool RunAction(ElementaryAction* action, Group* group);
bool cloneAction(Group* group, Clone* action);
// The action's name ("SetVariable"), "unknown" outside 1 to 126.
const char* mhegActionName(unsigned selector);
// The target of the action's record (the presence word first for Call, Fork, SendEvent,
// SetCounterTrigger, SetFillColour, SetTimer and SetCursorShape).
GenericObjectReference* mhegActionTarget(const ElementaryAction& action);

#endif
