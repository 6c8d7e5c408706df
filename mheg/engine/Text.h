// Text (class code 29): a visible whose content is a text drawn into its box by the graphics
// layer's text command, with a font (the built-in one or a downloaded Font), font attributes, text
// and background colours and justification; the base of entry fields and hypertext.
// UkMhegFontCharacterFilter: the character repertoire of the UK engine profile. Traces
// "mheg_text". Engine thread only.
#ifndef MHEG_ENGINE_TEXT_H
#define MHEG_ENGINE_TEXT_H

#include "hal/AnyFontCharacterFilter.h"
#include "hal/CursorStyle.h"
#include "mheg/engine/Font.h"
#include "mheg/engine/Visible.h"
#include "utilities/URect.h"

#include <string>

namespace hal {
class AnyBitmapFont;
}  // namespace hal

class UkMhegFontCharacterFilter : public hal::AnyFontCharacterFilter {
public:
    bool isCharacterAllowed(unsigned codePoint) const override;
    // The code points above U+007E the repertoire holds, ascending.
    static const unsigned short s_non_ascii_chars[];
    static const unsigned s_non_ascii_count;
};

class Text : public Visible {
public:
    // None unless the content hook (the class's, else the application's default) is 10.
    static Text* create(TextClass* definition, Group* group);
    Root* clone() override;
    ~Text() override;

    bool prepare(PrepareReason reason) override;
    bool activate(bool flag) override;
    bool Run() override;
    bool destroy() override;
    void doUnload() override;
    void draw() override;
    void resetAttributes() override;
    void ProcessDataUpdate(PrepareReason reason, bool redraw) override;

    bool SetTextColour(const NewColour& colour) override;
    bool SetBackgroundColour(const NewColour& colour) override;
    bool SetFontAttributes(const GenericOctetString& attributes) override;
    bool SetFontRef(NewFont* font) override;
    bool GetTextContent(ObjectReference* variable) override;
    bool GetTextData(ObjectReference* variable) override;

    const char* className() const override { return "Text"; }
    std::string colours() const override;

    // The font object ends: the text forgets it.
    void fontGone(Font* font);

    const FontAttribs& fontAttributes() const { return m_attributes; }
    unsigned textColour() const { return m_textColour; }
    unsigned backgroundColour() const { return m_backgroundColour; }
    int fontIndex() const { return m_fontIndex; }
    Font* fontObject() const { return m_font; }
    int horizontalJustification() const { return m_horizontal; }
    int verticalJustification() const { return m_vertical; }
    bool wraps() const { return m_wrapping; }

protected:
    Text(unsigned char classCode, Group* group);
    // The font to draw with; pending when an attached, available font has no index yet.
    hal::AnyBitmapFont* getFont(bool& pending);
    // The fields a text, an entry field and a hypertext share, from their decoded class.
    void initialiseFrom(const OriginalBoxSize* box, const XYPosition* position, const Colour* text, const Colour* background,
                        const ASN1DynOctStr* attributes, const FontBody* font, int horizontal, int vertical, int orientation,
                        int corner, bool wrapping);
    // The content (or, without characters, the background alone) through the text command.
    virtual void drawContent(const hal::AnyBitmapFont& font, bool characters);
    // The bytes set in the text's box with its colours, attributes and justification.
    void drawBytes(const hal::AnyBitmapFont& font, const unsigned char* bytes, int length);
    // The same inside margins, with a cursor (none: null, position -1) and the wrapping given.
    void drawBytes(const hal::AnyBitmapFont& font, const unsigned char* bytes, int length, const URect& margins,
                   const hal::CursorStyle* cursor, int cursorPosition, bool wrapping);
    void setHasHook(bool hasHook) { m_hasHook = hasHook; }

    FontAttribs m_attributes, m_originalAttributes;
    int m_horizontal = 1, m_vertical = 1, m_orientation = 2, m_corner = 1;
    bool m_wrapping = false;
    unsigned m_textColour = 0, m_backgroundColour = 0, m_originalTextColour = 0, m_originalBackgroundColour = 0;

private:
    void initialize(const TextClass& definition, bool hasHook, int hook);
    void attachFont(Font* font);
    void detachFont();
    bool resolveColour(const NewColour& colour, unsigned& out);

    bool m_hasHook = false;
    // The font reference: 0 none, 1 an object, 2 a name; the original is the class's, copied.
    int m_originalFontKind = 0, m_fontKind = 0;
    ObjectReference m_originalFontObject{};
    ObjectReference m_fontObject{};
    std::string m_originalFontName, m_fontName;
    Font* m_font = nullptr;
    int m_fontIndex = 0;
};

#endif
