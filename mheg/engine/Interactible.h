// Interactible: the mix-in of the interactible classes (entry field, hypertext, slider). It holds
// the interaction and highlight status and the engine-wide interacting object: at most one
// interacts, and while it does every UserInput key goes to it instead of the links. A status
// change redraws the visible through the redraw the visible classes install (nothing is drawn
// until they exist). Engine thread only.
#ifndef MHEG_ENGINE_INTERACTIBLE_H
#define MHEG_ENGINE_INTERACTIBLE_H

#include "hal/zaze/ColourData.h"
#include "mheg/engine/Root.h"

class Interactible {
public:
    // highlight: the current application's highlight reference colour.
    explicit Interactible(zaze::ColourData highlight = zaze::ColourData());
    // Nobody interacts when this one did.
    virtual ~Interactible();
    // Nobody interacts when this one did; its interaction status is cleared (at deactivation).
    virtual void stopInteracting();
    // IsAvailable to IsStopped, InteractionCompleted and HighlightOn to CursorLeave.
    virtual bool IsEventValid(EventType_Root event) const;
    // A key while this one interacts; no effect here.
    virtual void doProcessUserInput(unsigned key);

    static bool Interacting();
    static Interactible* interacting();
    // Hands the key to the interacting one (true); false when none interacts.
    static bool ProcessUserInput(unsigned key);

    // The value resolved in the visible's calling group (false, nothing changed, when it does
    // not resolve). False: when this one interacts it stops, with InteractionCompleted posted
    // for the visible. True: it interacts when nobody else does. The visible is redrawn; true.
    bool setInteractionStatus(const GenericBoolean& value, Root& self);
    // The result reference must name a running BooleanVariable in the group.
    bool getInteractionStatus(const ObjectReference& result, Group* group) const;
    // The resolved value becomes the highlight status (unchanged when it does not resolve); a
    // change redraws the visible; true.
    bool setHighlightStatus(const GenericBoolean& value, Root& self);
    bool getHighlightStatus(const ObjectReference& result, Group* group) const;

    bool interactionStatus() const { return m_interaction; }
    bool highlightStatus() const { return m_highlight; }
    bool engineResponds() const { return m_engineResponse; }
    void setEngineResponds(bool responds) { m_engineResponse = responds; }
    zaze::ColourData highlightRefColour() const { return m_highlightColour; }
    void setHighlightRefColour(zaze::ColourData colour) { m_highlightColour = colour; }

    // How a visible is redrawn (the visible classes install it; null: nothing is drawn).
    typedef void (*Redraw)(Root& visible);
    static void setRedraw(Redraw redraw);

private:
    void redraw(Root& self);

    zaze::ColourData m_highlightColour;
    bool m_engineResponse = true;
    bool m_highlight = false;
    bool m_interaction = false;
};

#endif
