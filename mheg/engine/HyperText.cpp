/*
 * Turns hypertext markup into drawable text plus a list of anchors, and lets the user move between
 * the anchors and fire them. ProcessDataUpdate() converts new data; drawing, focus movement and
 * firing then work from m_converted, while an anchor's own data is still read from the original
 * content through offsets. The focus is a zero-based index, -1 without anchors, but leaves as a
 * one-based position in events and variables. draw() has colourLinks() patch the link colours into
 * the converted text in place, so focus and fired changes need no new conversion.
 */
#include "mheg/engine/HyperText.h"

#include "mheg/engine/Application.h"
#include "mheg/engine/EventData.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegEventTypes.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/Variables.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr int kAnchorFired = 7;
constexpr int kFocusMoved = 32;
// Starts an anchor's text: a colour sequence whose last four bytes are placeholders that
// colourLinks() overwrites.
const unsigned char kAnchorColourStart[7] = {kEsc, 'C', 0x04, 0x00, 0x7F, 0x7F, 0x00};

// A byte that cannot lead a multi-byte character, such as 0x80 or 0xF8, counts as one byte, so the
// walk still advances.
unsigned utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Codes in this range carry a length byte and that many parameter bytes; the others, such as 'a',
// 'c' and 'd', are two bytes in all.
bool hasLengthByte(unsigned char code) { return code >= 0x40 && code <= 0x5E; }

// Reads four bytes unchecked; the caller makes sure they are there.
uint32_t bigEndian(const unsigned char* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// One walk over the content: counting (out null) or writing. The markup's sequences are read
// alike in both walks, so the count bounds what is written.
int walk(const unsigned char* content, unsigned length, HypertextConversion* out) {
    int size = 0;
    bool inAnchor = false, bodySeen = false, outerClosed = false, openColour = false;
    const unsigned char* rememberedColour = nullptr;
    unsigned i = 0;
    auto put = [&](const unsigned char* bytes, unsigned count) {
        if (out != nullptr) out->text.insert(out->text.end(), bytes, bytes + count);
    };
    while (i < length) {
        if (content[i] != kEsc) {
            unsigned n = utf8Length(content[i]);
            // A character cut off by the end of the content is dropped and ends the walk.
            if (i + n > length) break;
            size += int(n);
            put(content + i, n);
            i += n;
            continue;
        }
        if (i + 1 >= length) break;
        const unsigned char code = content[i + 1];
        unsigned sequence = 2, parameterLength = 0;
        const unsigned char* parameters = nullptr;
        if (hasLengthByte(code)) {
            if (i + 2 >= length) break;
            // With four parameter bytes the sequence takes 7 bytes, so at least 9 must remain from
            // the escape on; otherwise the walk ends and the rest is dropped.
            parameterLength = content[i + 2];
            // At least two bytes must follow the sequence.
            if (!(parameterLength + 4 < length - i)) break;
            parameters = content + i + 3;
            sequence = 3 + parameterLength;
        }
        switch (code) {
            case 'A':
                // Counts two bytes more than the 7 written; convertHypertext() fills the
                // difference with zeros at the end of the text.
                size += 9;
                if (out != nullptr) {
                    HypertextConversion::Anchor anchor;
                    // The data offset points into the original content, the colour offset into the
                    // converted text. The latter is taken before the start sequence is added: with
                    // 20 bytes already written, the colour occupies 23 to 26.
                    anchor.dataOffset = i + 3;
                    anchor.dataLength = parameterLength;
                    anchor.colourOffset = unsigned(out->text.size()) + 3;
                    out->anchors.push_back(anchor);
                }
                put(kAnchorColourStart, 7);
                inAnchor = true;
                bodySeen = true;
                outerClosed = openColour = false;
                rememberedColour = nullptr;
                break;
            case 'a': {
                size += 2;
                static const unsigned char end[2] = {kEsc, 'c'};
                put(end, 2);
                // The content closed, inside the anchor, a colour opened before it. That close was
                // held back so as not to end the link colour, and is written now.
                if (inAnchor && outerClosed) {
                    size += 2;
                    put(end, 2);
                }
                // A colour opened inside the anchor and still open applies to the text after it,
                // so its 7 bytes are repeated here.
                if (inAnchor && openColour && rememberedColour != nullptr) {
                    size += 7;
                    put(rememberedColour, 7);
                }
                inAnchor = outerClosed = openColour = false;
                rememberedColour = nullptr;
                break;
            }
            case 'C':
                // Colour changes inside an anchor are not written, so the link colour stays in
                // force; only the latest one with four parameter bytes is remembered.
                if (inAnchor) {
                    openColour = parameterLength == 4;
                    rememberedColour = openColour ? content + i : nullptr;
                } else {
                    size += int(sequence);
                    put(content + i, sequence);
                }
                break;
            case 'c':
                if (inAnchor) {
                    // The first close pairs with a colour opened inside the anchor; without one it
                    // belongs to a colour from outside.
                    if (openColour) {
                        openColour = false;
                        rememberedColour = nullptr;
                    } else {
                        outerClosed = true;
                    }
                } else {
                    size += 2;
                    put(content + i, 2);
                }
                break;
            case 'D':
                // Settings count only before the first anchor and the first 'D'; plain text ahead
                // of them does not matter. They are stored in the writing walk and add nothing to
                // the text.
                if (!bodySeen && out != nullptr) {
                    if (parameterLength == 0) {
                        out->wrap = false;
                    } else {
                        const unsigned char flags = parameters[0];
                        out->wrap = (flags & 0x08) != 0;
                        unsigned at = 1;
                        // The colours are packed, so the second one's place depends on the first:
                        // with flags 0x68 and 9 parameter bytes, bytes 1 to 4 are the anchor
                        // colour and 5 to 8 the focused one. With 0x20 alone the focused colour is
                        // at 1.
                        if ((flags & 0x40) && parameterLength >= at + 4) {
                            out->anchorColour = out->firedColour = bigEndian(parameters + at);
                            at += 4;
                        }
                        if ((flags & 0x20) && parameterLength >= at + 4) out->focusedColour = bigEndian(parameters + at);
                    }
                }
                bodySeen = true;
                break;
            case 'd': break;
            default:
                size += int(sequence);
                put(content + i, sequence);
                break;
        }
        i += sequence;
    }
    return size;
}

}  // namespace

void convertHypertext(const unsigned char* content, unsigned length, HypertextConversion& out) {
    out = HypertextConversion();
    if (content == nullptr || length == 0) return;
    const int size = walk(content, length, nullptr);
    // Content that yields no text leaves the result at its defaults, its 'D' settings included.
    if (size <= 0) return;
    out.text.reserve(size_t(size));
    walk(content, length, &out);
    if (out.text.size() > size_t(size)) out.text.resize(size_t(size));
    out.text.resize(size_t(size), 0);
}

HyperText* HyperText::create(HyperTextClass* d, Group* group) {
    if (d == nullptr || group == nullptr || !group->validateNewIngredient(&d->object_identifier)) return nullptr;
    const bool hasHook = (d->m & HyperTextClass::m_content_hook) != 0;
    Application* application = Application::CurrentApplication();
    const int hook = hasHook ? int(d->content_hook) : (application != nullptr ? application->textContentHook() : 10);
    // Only content hook 10 is handled; an object asking for another is not created.
    if (hook != 10) return nullptr;
    HyperText* text = numbered(new (mheg_alloc) HyperText(group), &d->object_identifier);
    if (text != nullptr) text->initialize(*d, hasHook, hook);
    return text;
}

Root* HyperText::clone() {
    const HyperTextClass* d = static_cast<const HyperTextClass*>(definition());
    if (d == nullptr || getGroup() == nullptr) return nullptr;
    HyperText* copy = numberedClone(new (mheg_alloc) HyperText(getGroup()));
    // Starts from the definition's original values, but takes this object's hook, since the
    // application's default may no longer be the one used at creation.
    if (copy != nullptr) copy->initialize(*d, (d->m & HyperTextClass::m_content_hook) != 0, contentHook());
    return copy;
}

void HyperText::initialize(const HyperTextClass& d, bool hasHook, int hook) {
    setHasHook(hasHook);
    initialiseFrom(&d.original_box_size, (d.m & HyperTextClass::m_original_position) ? &d.original_position : nullptr,
                   (d.m & HyperTextClass::m_text_colour) ? &d.text_colour : nullptr,
                   (d.m & HyperTextClass::m_background_colour) ? &d.background_colour : nullptr,
                   (d.m & HyperTextClass::m_font_attributes) ? &d.font_attributes : nullptr,
                   (d.m & HyperTextClass::m_original_font) ? &d.original_font : nullptr, int(d.horizontal_justification),
                   int(d.vertical_justification), int(d.line_orientation), int(d.start_corner), d.text_wrapping != 0);
    setAttributes(d.initially_active != 0, d.shared != 0, hook, (d.m & HyperTextClass::m_original_content) ? &d.original_content : nullptr);
    setEngineResponds(d.engine_resp != 0);
    // clone() needs the definition to build its copy.
    setDefinition(&d);
}

bool HyperText::IsEventValid(EventType_Root event) const {
    return event == kAnchorFired || event == 30 || Interactible::IsEventValid(event);
}

bool HyperText::deactivate() {
    Interactible::stopInteracting();
    return Text::deactivate();
}

bool HyperText::getInteractionStatus(ObjectReference result) const {
    return isAvailable() && Interactible::getInteractionStatus(result, callingGroup());
}

bool HyperText::getHighlightStatus(ObjectReference result) const {
    return isAvailable() && Interactible::getHighlightStatus(result, callingGroup());
}

void HyperText::ProcessDataUpdate(PrepareReason reason, bool redraw) {
    // Must come first: the focus below and drawContent() both rely on the new anchors and text.
    // All fired marks go with the old anchors.
    convertHypertext(getData(), getDataSize(), m_converted);
    const int focus = m_converted.anchors.empty() ? -1 : 0;
    if (focus != m_focus) {
        m_focus = focus;
        sendToEngineEventQueue(engineRef(), kFocusMoved, m_focus + 1);
    }
    Text::ProcessDataUpdate(reason, redraw);
}

void HyperText::colourLinks() {
    const int count = int(m_converted.anchors.size());
    if (count == 0) return;
    // Keeps the index within the present anchors before it is compared below.
    m_focus = std::max(0, std::min(m_focus, count - 1));
    const bool interacting = Interactible::interacting() == this;
    for (int i = 0; i < count; ++i) {
        const HypertextConversion::Anchor& anchor = m_converted.anchors[size_t(i)];
        // The focused colour wins over the fired one, but only while this object is the one
        // interacting.
        uint32_t colour = (i == m_focus && interacting) ? m_converted.focusedColour
                          : anchor.fired                ? m_converted.firedColour
                                                        : m_converted.anchorColour;
        if (anchor.colourOffset + 4 > m_converted.text.size()) continue;
        unsigned char* bytes = &m_converted.text[anchor.colourOffset];
        bytes[0] = uint8_t(colour >> 24);
        bytes[1] = uint8_t(colour >> 16);
        bytes[2] = uint8_t(colour >> 8);
        bytes[3] = uint8_t(colour);
    }
}

void HyperText::draw() {
    colourLinks();
    Text::draw();
}

void HyperText::drawContent(const hal::AnyBitmapFont& font, bool characters) {
    const bool drawn = characters && !m_converted.text.empty();
    drawBytes(font, drawn ? m_converted.text.data() : nullptr, drawn ? int(m_converted.text.size()) : 0);
}

void HyperText::fire(const unsigned char* bytes, unsigned length) {
    // The copy is kept before the event is built, so GetLastAnchorFired() can answer even if the
    // allocation fails.
    length = std::min(length, 255u);
    std::memcpy(m_lastFired, bytes, length);
    m_lastFiredLength = int(length);
    EngineEventData* data = new (mheg_alloc) EngineEventData;
    if (data == nullptr) return;
    data->type = EngineEventData::OCTET_STRING;
    data->length = length;
    data->bytes = new (mheg_alloc) unsigned char[length + 1];
    if (data->bytes == nullptr) {
        delete data;
        return;
    }
    std::memcpy(data->bytes, bytes, length);
    data->bytes[length] = 0;
    // The event data is freed here only when the queue did not accept it.
    if (!sendDataToEngineEventQueue(engineRef(), kAnchorFired, data)) freeEventData(data);
}

void HyperText::moveFocus(int target) {
    m_focus = target;
    sendToEngineEventQueue(engineRef(), kFocusMoved, m_focus + 1);
    draw();
}

void HyperText::doProcessUserInput(unsigned key) {
    const int count = int(m_converted.anchors.size());
    const bool wrap = m_converted.wrap;
    if (key >= 1 && key <= 4) {
        const bool next = key == 2 || key == 4;
        int target = -1;
        // With three anchors and the focus on index 2, "next" gives 3, which becomes 0 when
        // wrapping and otherwise 2, the unchanged focus.
        if (count > 0) {
            target = next ? m_focus + 1 : m_focus - 1;
            if (next && target >= count) target = wrap ? 0 : count - 1;
            if (!next && target < 0) target = wrap ? count - 1 : 0;
        }
        // An unchanged target without wrapping means the edge was reached, or there are no
        // anchors; a fixed 15-byte reference is then fired in place of anchor data.
        if (target != m_focus) {
            moveFocus(target);
        } else if (!wrap) {
            const char* edge = next ? "rec://htext/bot" : "rec://htext/top";
            fire(reinterpret_cast<const unsigned char*>(edge), 15);
        }
        return;
    }
    if (key == 15) {
        if (count == 0 || m_focus < 0) return;
        HypertextConversion::Anchor& anchor = m_converted.anchors[size_t(m_focus)];
        anchor.fired = true;
        // The offsets refer to the unconverted data, so they are checked against its current size.
        if (anchor.dataOffset + anchor.dataLength <= getDataSize()) fire(getData() + anchor.dataOffset, anchor.dataLength);
        return;
    }
    if (key == 16) {
        GenericBoolean off;
        off.t = GenericBoolean::T_boolean;
        off.u.boolean = 0;
        Interactible::setInteractionStatus(off, *this);
    }
}

bool HyperText::SetFocusPosition(const GenericInteger& position) {
    int value = 0;
    const int count = int(m_converted.anchors.size());
    if (!isAvailable() || count < 2 || !cvtInteger(callingGroup(), value, position)) return false;
    // Out-of-range positions are clamped: with four anchors, 0 gives index 0, 3 gives 2 and 9
    // gives 3. Fewer than two anchors were refused above.
    const int target = value <= 0 ? 0 : value > count ? count - 1 : value - 1;
    if (target != m_focus) moveFocus(target);
    return true;
}

bool HyperText::GetFocusPosition(ObjectReference& result) {
    Group* group = callingGroup();
    Root* variable = group != nullptr ? group->findObject(&result) : nullptr;
    if (!isAvailable() || variable == nullptr || variable->GetType() != kIntegerVariable || !variable->isAvailable()) return false;
    // Stores 0 when there are no anchors.
    static_cast<IntegerVariable*>(variable)->setValue(m_focus + 1);
    return true;
}

bool HyperText::GetLastAnchorFired(ObjectReference result) {
    Group* group = callingGroup();
    Root* variable = group != nullptr ? group->findObject(&result) : nullptr;
    // A negative length means nothing to report; zero is a valid result, from an anchor with empty
    // data.
    if (!isAvailable() || m_lastFiredLength < 0 || variable == nullptr || variable->GetType() != kOctetStringVariable) return false;
    static_cast<OctetStringVariable*>(variable)->setText(reinterpret_cast<const char*>(m_lastFired), unsigned(m_lastFiredLength));
    return true;
}
