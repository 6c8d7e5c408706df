/*
 * Builds text visibles from their decoded class, keeps their colours, attributes and font
 * reference, and paints them into their surface. Creation and cloning both fill the fields through
 * initialiseFrom(), which sets current and original values together so that resetAttributes() can
 * go back. It only records the font reference; prepare() turns that into an attached Font or an
 * index. The setters refuse while the text is not available, and otherwise end in draw(), which
 * picks a font with getFont() and goes through drawContent() and drawBytes() to the text command.
 * An attached Font lists the text, so unload, destroy and the destructor detach it.
 */
#include "mheg/engine/Text.h"

#include "hal/AnySurface.h"
#include "hal/TextCommand.h"
#include "hal/TextControls.h"
#include "mheg/engine/AnyMHEGProfile.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/Variables.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>
#include <cstring>

static QuoltTracer s_tracer("mheg_text", false);

// ---- UkMhegFontCharacterFilter ----

const unsigned short UkMhegFontCharacterFilter::s_non_ascii_chars[] = {
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A5, 0x00A9, 0x00AB, 0x00AE, 0x00B0, 0x00B6, 0x00B7, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D1, 0x00D2,
    0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4,
    0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6,
    0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FF, 0x0131, 0x0152, 0x0153, 0x0174, 0x0175, 0x0176, 0x0177, 0x0178, 0x066B,
    0x1E80, 0x1E81, 0x1E82, 0x1E83, 0x1E84, 0x1E85, 0x1EF2, 0x1EF3, 0x2007, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2039,
    0x203A, 0x2044, 0x20AC, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x2212, 0x2214, 0x2215, 0x221E, 0x266B, 0x2713, 0x2717};
const unsigned UkMhegFontCharacterFilter::s_non_ascii_count = sizeof(s_non_ascii_chars) / sizeof(s_non_ascii_chars[0]);

bool UkMhegFontCharacterFilter::isCharacterAllowed(unsigned codePoint) const {
    // Control characters are refused here, line feed (0x0A) included; printable ASCII then passes
    // without a search of the table.
    if (codePoint < 0x20) return false;
    if (codePoint <= 0x7E) return true;
    // The early exit relies on the table being in ascending order. For example, 0x00A4 passes
    // 0x00A3, meets 0x00A5 and is refused at once, while 0x007F is refused at the first entry,
    // 0x00A0. A code point above the last entry, 0x2717, runs through the whole table and is
    // refused after the loop.
    for (unsigned i = 0; i < s_non_ascii_count; ++i) {
        if (s_non_ascii_chars[i] == codePoint) return true;
        if (s_non_ascii_chars[i] > codePoint) return false;
    }
    return false;
}

// ---- Text ----

namespace {

// Without a colour API the value is 0, so callers get a usable number even before the display can
// convert colours.
unsigned transparentColour() {
    const hal::AnyColourAPI* colours = mheg::displayResources().getColourAPI();
    return colours != nullptr ? colours->getTransparentColour().value() : 0;
}

// A decoded colour in the display's model; the fallback when there is none or
// it does not convert.
unsigned colourOf(const Colour* colour, unsigned fallback) {
    const hal::AnyColourAPI* colours = mheg::displayResources().getColourAPI();
    zaze::ColourData value;
    if (colour == nullptr || colours == nullptr || !GetColourIndex(*colours, *colour, value)) return fallback;
    return value.value();
}

const Colour* applicationColour(unsigned kind) {
    Application* application = Application::CurrentApplication();
    const DefaultAttribute* attribute = application != nullptr ? application->defaultAttribute(kind) : nullptr;
    if (attribute == nullptr) return nullptr;
    // The kind selects the union member to read. Any kind but T_text_colour is read as a
    // background colour, so only those two kinds may be passed.
    return kind == DefaultAttribute::T_text_colour ? attribute->u.text_colour : attribute->u.background_colour;
}

int applicationTextHook() {
    Application* application = Application::CurrentApplication();
    // With no current application the default hook is 10, the one create() accepts.
    return application != nullptr ? application->textContentHook() : 10;
}

}  // namespace

// Starts from the application's default font attributes and transparent colours. initialiseFrom()
// later replaces the attributes only if the class has its own, so the defaults must be set first.
Text::Text(unsigned char classCode, Group* group) : Visible(classCode, group) {
    Application* application = Application::CurrentApplication();
    const DefaultAttribute* attributes =
        application != nullptr ? application->defaultAttribute(DefaultAttribute::T_font_attributes) : nullptr;
    if (attributes != nullptr && attributes->u.font_attributes != nullptr) {
        m_attributes = FontAttribs(attributes->u.font_attributes->data, attributes->u.font_attributes->numocts);
    }
    m_originalAttributes = m_attributes;
    m_textColour = m_backgroundColour = m_originalTextColour = m_originalBackgroundColour = transparentColour();
}

// The font keeps a list of its texts; leaving it here prevents the list from pointing at a deleted
// text.
Text::~Text() { detachFont(); }

Text* Text::create(TextClass* definition, Group* group) {
    if (definition == nullptr || group == nullptr || !group->validateNewIngredient(&definition->object_identifier)) return nullptr;
    const bool hasHook = (definition->m & TextClass::m_content_hook) != 0;
    // A hook in the class takes precedence over the application's default, so a class without one
    // is still refused when that default is not 10.
    const int hook = hasHook ? int(definition->content_hook) : applicationTextHook();
    if (hook != 10) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("text with content hook %d not made\n", hook));
        return nullptr;
    }
    Text* text = numbered(new (mheg_alloc) Text(kText, group), &definition->object_identifier);
    if (text != nullptr) text->initialize(*definition, hasHook, hook);
    return text;
}

// The copy is built from the class definition, so colours, attributes or a font set at run time
// are not carried over. The hook comes from this text instead of a new look at the application's
// default, which may have changed.
Root* Text::clone() {
    const TextClass* definition = static_cast<const TextClass*>(this->definition());
    if (definition == nullptr || getGroup() == nullptr) return nullptr;
    Text* copy = numberedClone(new (mheg_alloc) Text(kText, getGroup()));
    if (copy != nullptr) copy->initialize(*definition, m_hasHook, contentHook());
    return copy;
}

void Text::initialize(const TextClass& d, bool hasHook, int hook) {
    m_hasHook = hasHook;
    // Optional fields exist in the structure whether or not they were decoded. Only the mask bit
    // tells, so each absent one is passed on as null.
    const ContentBody* content = (d.m & TextClass::m_original_content) ? &d.original_content : nullptr;
    initialiseFrom(&d.original_box_size, (d.m & TextClass::m_original_position) ? &d.original_position : nullptr,
                   (d.m & TextClass::m_text_colour) ? &d.text_colour : nullptr,
                   (d.m & TextClass::m_background_colour) ? &d.background_colour : nullptr,
                   (d.m & TextClass::m_font_attributes) ? &d.font_attributes : nullptr,
                   (d.m & TextClass::m_original_font) ? &d.original_font : nullptr, int(d.horizontal_justification),
                   int(d.vertical_justification), int(d.line_orientation), int(d.start_corner), d.text_wrapping != 0);
    setAttributes(d.initially_active != 0, d.shared != 0, hook, content);
    // clone() reads this definition back, and cannot make a copy without it.
    setDefinition(&d);
}

void Text::initialiseFrom(const OriginalBoxSize* box, const XYPosition* position, const Colour* text, const Colour* background,
                          const ASN1DynOctStr* attributes, const FontBody* font, int horizontal, int vertical, int orientation, int corner,
                          bool wrapping) {
    setOriginals(box, position);
    const unsigned transparent = transparentColour();
    // The class's colour is taken first, then the application's default, then transparent. An
    // inherited colour is stored as the original too, so a reset returns to what was in force at
    // creation.
    m_textColour = m_originalTextColour =
        colourOf(text != nullptr ? text : applicationColour(DefaultAttribute::T_text_colour), transparent);
    m_backgroundColour = m_originalBackgroundColour =
        colourOf(background != nullptr ? background : applicationColour(DefaultAttribute::T_background_colour), transparent);
    if (attributes != nullptr) m_attributes = FontAttribs(attributes->data, attributes->numocts);
    m_originalAttributes = m_attributes;
    if (font != nullptr) {
        // Just the kind and the object or name are noted here; the lookup waits for prepare().
        // With neither form of font present the kind stays 0 and prepare() looks nothing up.
        if (font->t == FontBody::T_indirect_font && font->u.indirect_font != nullptr) {
            m_originalFontKind = m_fontKind = 1;
            m_originalFontObject = m_fontObject = *font->u.indirect_font;
        } else if (font->t == FontBody::T_direct_font && font->u.direct_font != nullptr) {
            m_originalFontKind = m_fontKind = 2;
            m_originalFontName = m_fontName = octetText(font->u.direct_font);
        }
        m_fontIndex = 0;
    }
    m_horizontal = horizontal;
    m_vertical = vertical;
    m_orientation = orientation;
    m_corner = corner;
    m_wrapping = wrapping;
}

void Text::attachFont(Font* font) {
    // Attaching the same font again must do nothing, or the text would leave the font's list and
    // join it again.
    if (font == m_font) return;
    detachFont();
    m_font = font;
    if (m_font != nullptr) m_font->addToTextList(this);
}

void Text::detachFont() {
    // Clearing m_font afterwards makes a second call harmless, which matters because unload,
    // destroy and the destructor may follow one another.
    if (m_font != nullptr) m_font->removeFromTextList(this);
    m_font = nullptr;
}

void Text::fontGone(Font* font) {
    // The font is ending, so its list is not touched, only the pointer dropped. A notice from a
    // font that is no longer the attached one is ignored.
    if (m_font == font) {
        m_font = nullptr;
        m_fontIndex = 0;
    }
}

bool Text::prepare(PrepareReason reason) {
    // A text that is already available keeps the font it has; the reference is resolved only on
    // the way to becoming available.
    if (isAvailable()) return false;
    if (m_fontKind == 1) {
        Group* group = getGroup();
        Root* object = group != nullptr ? group->findObject(&m_fontObject) : nullptr;
        if (object == nullptr) {
            m_fontIndex = 0;
        } else if (object->GetType() == Font::kClassCode) {
            attachFont(static_cast<Font*>(object));
        }
    } else if (m_fontKind == 2) {
        AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
        // A missing profile gives -1, the same result as a name the profile does not know, and
        // both end with no attached font and index 0.
        int index = profile != nullptr ? profile->getBuiltInFontIndex(m_fontName.c_str()) : -1;
        if (index == -1) {
            detachFont();
            m_fontIndex = 0;
        } else {
            m_fontIndex = index;
        }
    }
    return Visible::prepare(reason);
}

bool Text::activate(bool flag) {
    if (!Root::activate(flag)) return false;
    // Painted between the two base steps, so the surface already holds the text when Visible's
    // activation runs.
    draw();
    return Visible::activate(flag);
}

bool Text::Run() {
    if (isRunning()) return false;
    // Running prepares the text first if needed. The results of prepare() and activate() are not
    // passed on: false means only that the text was already running.
    if (!isAvailable()) prepare(reasonRun);
    activate(false);
    return true;
}

void Text::doUnload() {
    detachFont();
    Visible::doUnload();
}

bool Text::destroy() {
    detachFont();
    return Visible::destroy();
}

// Undoes the setters' colours and attributes. For the font only the reference is restored; turning
// it into a Font or index is the work of prepare().
void Text::resetAttributes() {
    m_attributes = m_originalAttributes;
    m_textColour = m_originalTextColour;
    m_backgroundColour = m_originalBackgroundColour;
    m_fontKind = m_originalFontKind;
    m_fontObject = m_originalFontObject;
    m_fontName = m_originalFontName;
}

void Text::ProcessDataUpdate(PrepareReason reason, bool redraw) {
    // New data is painted only while the text runs; otherwise activate() paints it later.
    if (redraw && isRunning()) draw();
    Ingredient::ProcessDataUpdate(reason, redraw);
}

// An attached, available font with an index is used and its index remembered. If its index is
// still -1, pending is set and font 0 returned, because the background is drawn through the text
// command, which takes a font. With no usable attached font the result is font 0 and pending stays
// false.
hal::AnyBitmapFont* Text::getFont(bool& pending) {
    pending = false;
    MHEGDisplayResources& display = mheg::displayResources();
    if (m_font != nullptr && m_font->isAvailable() && m_font->isFontAvailable()) {
        if (m_font->fontIndex() != -1) {
            m_fontIndex = m_font->fontIndex();
            return display.getMhegFont(m_fontIndex, m_attributes.size, m_attributes.style, true);
        }
        pending = true;
    }
    return display.getMhegFont(0, m_attributes.size, m_attributes.style, false);
}

void Text::draw() {
    MHEGDisplayResources& display = mheg::displayResources();
    if (display.getMhegRenderer() == nullptr || m_surface == nullptr) return;
    // Cleared before the font is sought, so earlier glyphs do not stay behind; if no font is found
    // the surface is left empty.
    m_surface->clear();
    bool pending = false;
    hal::AnyBitmapFont* font = getFont(pending);
    // Background only while the downloaded font has no index yet.
    if (font != nullptr) drawContent(*font, !pending);
}

void Text::drawContent(const hal::AnyBitmapFont& font, bool characters) {
    // Null bytes with length 0 leave the text command only the background to paint, both for a
    // pending font and for a text without content.
    const unsigned char* bytes = characters ? getData() : nullptr;
    drawBytes(font, bytes, bytes != nullptr ? int(getDataSize()) : 0);
}

void Text::drawBytes(const hal::AnyBitmapFont& font, const unsigned char* bytes, int length) {
    drawBytes(font, bytes, length, URect(0, 0, 0, 0), nullptr, -1, m_wrapping);
}

void Text::drawBytes(const hal::AnyBitmapFont& font, const unsigned char* bytes, int length, const URect& margins,
                     const hal::CursorStyle* cursor, int cursorPosition, bool wrapping) {
    MHEGDisplayResources& display = mheg::displayResources();
    const hal::AnyColourAPI* colours = display.getColourAPI();
    if (colours == nullptr) return;
    // The stored justification numbers are cast directly, so they must match the values of
    // hal::justification.
    hal::TextControls controls(margins, m_attributes.lineSpacing, m_attributes.letterSpacing, zaze::ColourData(m_textColour),
                               zaze::ColourData(m_backgroundColour), hal::left_to_right, static_cast<hal::justification>(m_horizontal),
                               static_cast<hal::justification>(m_vertical), display.osdWidth(), display.osdHeight(), wrapping,
                               hal::clip_whole_glyphs, cursor, cursorPosition, true, 0);
    // Laid out in the scene's 720 x 576 space, as the font measures, and placed on the OSD by its
    // ratios: without the scene box the lines would be set in OSD pixels by logical metrics, the
    // first baseline too high for the glyphs that rise above the capitals.
    URect scene(UPoint(x(), y()), USize(width(), height()));
    // The surface is dereferenced without a test here; draw() has checked it before coming this
    // way.
    hal::TextCommand::drawText(*m_surface, *colours, bytes, length, font, controls, nullptr, nullptr, &scene);
}

bool Text::resolveColour(const NewColour& colour, unsigned& out) {
    const hal::AnyColourAPI* colours = mheg::displayResources().getColourAPI();
    zaze::ColourData value;
    // The output is written only on success, which lets the setters pass their member directly and
    // keep the old colour on failure.
    if (colours == nullptr || !GetNewColourIndex(*colours, callingGroup(), colour, value)) return false;
    out = value.value();
    return true;
}

bool Text::SetTextColour(const NewColour& colour) {
    // Availability is tested first, so the colour of an unavailable text is never overwritten.
    if (!isAvailable() || !resolveColour(colour, m_textColour)) return false;
    draw();
    return true;
}

bool Text::SetBackgroundColour(const NewColour& colour) {
    if (!isAvailable() || !resolveColour(colour, m_backgroundColour)) return false;
    draw();
    return true;
}

bool Text::SetFontAttributes(const GenericOctetString& attributes) {
    const ASN1DynOctStr* octets = nullptr;
    if (!isAvailable() || !extractGenericString(callingGroup(), octets, attributes) || octets == nullptr) return false;
    // The whole attribute set is replaced, while m_originalAttributes keeps the one that
    // resetAttributes() returns to.
    m_attributes = FontAttribs(octets->data, octets->numocts);
    draw();
    return true;
}

bool Text::SetFontRef(NewFont* font) {
    if (!isAvailable() || font == nullptr) return false;
    Group* group = callingGroup();
    if (font->t == NewFont::T_new_font_name && font->u.new_font_name != nullptr) {
        detachFont();
        const ASN1DynOctStr* name = nullptr;
        if (extractGenericString(group, name, *font->u.new_font_name) && name != nullptr) {
            int index = mheg::displayResources().getFontIndex(octetText(name).c_str());
            // A name the display does not know gives a negative index, which becomes 0.
            m_fontIndex = index >= 0 ? index : 0;
        }
    } else if (font->t == NewFont::T_new_font_reference && font->u.new_font_reference != nullptr) {
        Root* object = group != nullptr ? group->findObject(font->u.new_font_reference) : nullptr;
        // Every refusal comes before attachFont(), so a bad reference leaves the present font
        // attached.
        if (object == nullptr || object->GetType() != Font::kClassCode || !object->isAvailable()) return false;
        attachFont(static_cast<Font*>(object));
        // The index may still be -1 for a font not yet loaded; draw() then paints the background
        // alone.
        m_fontIndex = m_font->fontIndex();
    } else {
        return false;
    }
    draw();
    return true;
}

bool Text::GetTextContent(ObjectReference* reference) {
    Group* group = callingGroup();
    Root* variable = group != nullptr && reference != nullptr ? group->findObject(reference) : nullptr;
    if (!isAvailable() || variable == nullptr || !variable->isAvailable()) return false;
    // The variable's type decides what is returned: an octet string receives the text itself, a
    // content reference the name of the content being loaded. Missing content or a missing
    // reference gives an empty string, not a failure.
    if (variable->GetType() == kOctetStringVariable) {
        // The variable keeps its own copy: the text's content may change or go.
        const char* content = reinterpret_cast<const char*>(getData());
        static_cast<OctetStringVariable*>(variable)->setText(content != nullptr ? std::string(content) : std::string());
        return true;
    }
    if (variable->GetType() == kContentRefVariable) {
        const char* content = referenceBeingLoaded();
        static_cast<ContentRefVariable*>(variable)->setText(content != nullptr ? std::string(content) : std::string());
        return true;
    }
    return false;
}

bool Text::GetTextData(ObjectReference* reference) {
    Group* group = callingGroup();
    Root* variable = group != nullptr && reference != nullptr ? group->findObject(reference) : nullptr;
    if (!isAvailable() || variable == nullptr || !variable->isAvailable() || variable->GetType() != kOctetStringVariable) return false;
    // Unlike GetTextContent(), missing content is a failure here and the variable keeps its value.
    if (getData() == nullptr) return false;
    // The size is passed along, so the copy does not depend on a terminating zero.
    static_cast<OctetStringVariable*>(variable)->setText(reinterpret_cast<const char*>(getData()), getDataSize());
    return true;
}

std::string Text::colours() const {
    // The longest line is 5 + 8 + 12 + 8 = 33 characters plus the terminator, well within 64.
    char line[64];
    std::snprintf(line, sizeof line, "text %08x background %08x", m_textColour, m_backgroundColour);
    return line;
}
