// HyperText (class code 31): an interactible text whose content marks anchors with escape
// sequences; the content is converted once per update into a drawable text in which each anchor
// is a colour sequence whose colour is patched before each drawing (normal, fired or focused).
// The arrows move the focus among the anchors, select fires the focused one. Engine thread only.
#ifndef MHEG_ENGINE_HYPERTEXT_H
#define MHEG_ENGINE_HYPERTEXT_H

#include "mheg/engine/Interactible.h"
#include "mheg/engine/Text.h"

#include <cstdint>
#include <vector>

// The content converted: the drawable text, the anchors (their data inside the content and their
// colour bytes inside the text), the wrap flag and the three anchor colours.
struct HypertextConversion {
    struct Anchor {
        unsigned dataOffset = 0, dataLength = 0;
        unsigned colourOffset = 0;
        bool fired = false;
    };
    std::vector<unsigned char> text;
    std::vector<Anchor> anchors;
    bool wrap = true;
    uint32_t anchorColour = 0x0000FF00u, focusedColour = 0xFF000000u, firedColour = 0x0000FF00u;
};

// The markup conversion; never reads past the content's end.
void convertHypertext(const unsigned char* content, unsigned length, HypertextConversion& out);

class HyperText : public Text, public Interactible {
public:
    static HyperText* create(HyperTextClass* definition, Group* group);
    Root* clone() override;
    const char* className() const override { return "HyperText"; }

    bool deactivate() override;
    bool IsEventValid(EventType_Root event) const override;
    void ProcessDataUpdate(PrepareReason reason, bool redraw) override;
    void draw() override;
    void doProcessUserInput(unsigned key) override;

    bool SetFocusPosition(const GenericInteger& position) override;
    bool GetFocusPosition(ObjectReference& result) override;
    bool GetLastAnchorFired(ObjectReference result) override;
    bool setInteractionStatus(GenericBoolean value) override { return isAvailable() && Interactible::setInteractionStatus(value, *this); }
    bool getInteractionStatus(ObjectReference result) const override;
    bool setHighlightStatus(GenericBoolean value) override { return isAvailable() && Interactible::setHighlightStatus(value, *this); }
    bool getHighlightStatus(ObjectReference result) const override;

    int focus() const { return m_focus; }
    const HypertextConversion& conversion() const { return m_converted; }

protected:
    void drawContent(const hal::AnyBitmapFont& font, bool characters) override;

private:
    explicit HyperText(Group* group) : Text(kHyperText, group) {}
    void initialize(const HyperTextClass& definition, bool hasHook, int hook);
    void moveFocus(int target);
    void colourLinks();
    void fire(const unsigned char* bytes, unsigned length);

    HypertextConversion m_converted;
    int m_focus = -1;
    unsigned char m_lastFired[256] = {};
    int m_lastFiredLength = -1;
};

#endif
