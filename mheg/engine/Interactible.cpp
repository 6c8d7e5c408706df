/*
 * Tracks which single object takes the user's keys, and the highlight state of each one. A static
 * pointer names the interacting object and m_interaction mirrors it inside that object, so the two
 * are set and cleared together. Keys enter through the static ProcessUserInput and go to the
 * virtual doProcessUserInput of the object the pointer names. Drawing goes through one installed
 * function shared by the whole class.
 */
#include "mheg/engine/Interactible.h"

#include "mheg/engine/Group.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegGenericValues.h"

namespace {

Interactible* s_interacting = nullptr;
Interactible::Redraw s_redraw = nullptr;

}  // namespace

Interactible::Interactible(zaze::ColourData highlight) : m_highlightColour(highlight) {}

Interactible::~Interactible() {
    if (s_interacting == this) s_interacting = nullptr;
}

// Quieter than setting the status to false: no event is posted and nothing is redrawn.
void Interactible::stopInteracting() {
    if (s_interacting == this) s_interacting = nullptr;
    m_interaction = false;
}

bool Interactible::IsEventValid(EventType_Root event) const {
    return (event >= 1 && event <= 5) || event == MHEG_EVENT_INTERACTION_COMPLETED || (event >= 17 && event <= 20);
}

void Interactible::doProcessUserInput(unsigned) {}

bool Interactible::Interacting() { return s_interacting != nullptr; }

Interactible* Interactible::interacting() { return s_interacting; }

bool Interactible::ProcessUserInput(unsigned key) {
    if (s_interacting == nullptr) return false;
    s_interacting->doProcessUserInput(key);
    return true;
}

void Interactible::setRedraw(Redraw redraw) { s_redraw = redraw; }

void Interactible::redraw(Root& self) {
    if (s_redraw != nullptr) s_redraw(self);
}

// True while another object interacts changes neither object, yet still redraws this one and
// returns true. False on an object that does not hold the pointer posts no event.
bool Interactible::setInteractionStatus(const GenericBoolean& value, Root& self) {
    bool interact = false;
    if (!cvtBoolean(self.callingGroup(), interact, value)) return false;
    if (!interact) {
        if (s_interacting == this) {
            m_interaction = false;
            s_interacting = nullptr;
            // Flag and pointer are cleared before the event is posted, so whoever handles it finds
            // the interaction already over.
            sendToEngineEventQueue(self.engineRef(), MHEG_EVENT_INTERACTION_COMPLETED, 0);
        }
    } else if (s_interacting == nullptr) {
        m_interaction = true;
        s_interacting = this;
    }
    redraw(self);
    return true;
}

bool Interactible::getInteractionStatus(const ObjectReference& result, Group* group) const {
    return Root::writeBooleanResult(group, result, m_interaction, true);
}

bool Interactible::setHighlightStatus(const GenericBoolean& value, Root& self) {
    bool highlight = m_highlight;
    if (cvtBoolean(self.callingGroup(), highlight, value) && highlight != m_highlight) {
        m_highlight = highlight;
        redraw(self);
    }
    return true;
}

bool Interactible::getHighlightStatus(const ObjectReference& result, Group* group) const {
    return Root::writeBooleanResult(group, result, m_highlight, true);
}
