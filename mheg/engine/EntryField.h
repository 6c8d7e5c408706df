// EntryField (class code 30): an interactible text the viewer types into with the remote's digit
// keys: digits, or letters by multi-tap (a key pressed again within 1500 ms gives its next
// character in place of the last), per the field's input type and the profile's. It keeps its own
// text (never the ingredient's referenced content) with a table of where each character begins and
// whether it came with the content, an entry point (the cursor, in characters), overwrite or insert
// mode and a maximum length, and draws the text with the cursor of its state while it interacts.
// One field at a time is the active one, whose pending multi-tap cursor the engine-wide cursor
// timer ends. Engine thread only; the timer's call-back only posts to the engine.
#ifndef MHEG_ENGINE_ENTRYFIELD_H
#define MHEG_ENGINE_ENTRYFIELD_H

#include "mheg/engine/Interactible.h"
#include "mheg/engine/Text.h"
#include "mheg/host/MultitapKeypadTranslator.h"

#include <cstdint>
#include <string>
#include <vector>

class EntryField : public Text, public Interactible {
public:
    // The cursor display states.
    enum CursorState { kInsert = 1, kOverwrite = 2, kNoCursor = 3, kMultitapPending = 4 };

    static EntryField* create(EntryFieldClass* definition, Group* group);
    Root* clone() override;
    ~EntryField() override;
    const char* className() const override { return "EntryField"; }

    bool deactivate() override;
    bool IsEventValid(EventType_Root event) const override;
    void draw() override;
    void resetAttributes() override;
    void doProcessUserInput(unsigned key) override;

    bool SetData(NewContent* content) override;
    bool GetTextData(ObjectReference* variable) override;
    bool SetEntryPoint(GenericInteger point) override;
    bool GetEntryPoint(ObjectReference result) const override;
    bool SetOverwriteMode(GenericBoolean mode) override;
    bool GetOverwriteMode(ObjectReference result) const override;
    bool setInteractionStatus(GenericBoolean value) override;
    bool getInteractionStatus(ObjectReference result) const override;
    bool setHighlightStatus(GenericBoolean value) override { return isAvailable() && Interactible::setHighlightStatus(value, *this); }
    bool getHighlightStatus(ObjectReference result) const override;

    // The engine's cursor time-out for this field: when it is still the active one, the pending
    // multi-tap cursor goes (its saved state comes back) and it is redrawn.
    void handleCursorTimeout();
    // The field whose multi-tap cursor is pending, if any.
    static EntryField* active();

    const std::string& text() const { return m_text; }
    int characterCount() const { return int(m_chars.size()); }
    int entryPoint() const { return m_entryPoint; }
    int inputType() const { return m_inputType; }
    int cursorState() const { return m_cursorState; }
    bool overwrites() const { return m_overwrite; }
    int maximumLength() const { return m_maxLength; }
    // The text as drawn: asterisks for obscured input (the character before the cursor as typed
    // while a multi-tap character is pending).
    std::string shownText() const;

    // The clock of the fields' multi-tap translators (null: the system's); for tests.
    static void setMultitapClock(uint32_t (*clock)());

    // Typing, as the keys do: one character at the entry point, and backspace.
    void PutChar(unsigned char byte);
    void deleteLastChar();
    // The text replaced (initial content, SetData), cut at the maximum length. A byte that begins
    // no whole UTF-8 character is kept as a character of its own.
    void CopyText(const unsigned char* bytes, unsigned length);

private:
    explicit EntryField(Group* group);
    void initialize(const EntryFieldClass& definition, bool hasHook, int hook);
    void endInteraction();
    void stopCursorTimer();
    void startCursorTimer();

    struct Character {
        int offset;
        bool fromContent;
    };

    bool m_obscured = false;
    int m_inputType = 2;
    std::string m_charList;
    int m_cursorState = 0, m_savedCursorState = 0;
    int m_maxLength = 0;
    int m_entryPoint = 0;
    bool m_overwrite = false;
    std::string m_text, m_originalText;
    std::vector<Character> m_chars;
    MultitapKeypadTranslator m_translator;
    KeypadFilterType m_filter = KeypadDigits;
};

// The cursor styles of the states, made once at the engine's start.
void initialiseEntryFieldCursors();

#endif
