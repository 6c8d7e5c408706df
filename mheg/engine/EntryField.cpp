/*
 * Implements a text field that the viewer fills from number keys, with multi-tap letters, a cursor
 * and optional masking. doProcessUserInput passes a digit to the translator, PutChar puts the
 * result into the text, and draw renders it. The text is held as bytes in m_text, with m_chars
 * giving the byte offset where each character begins, and m_entryPoint counts characters, so an
 * edit must keep the three in step. One timer is shared between the fields: it posts a message
 * about the field in s_timedField, and handleCursorTimeout ends that field's pending state.
 */
#include "mheg/engine/EntryField.h"

#include "hal/AnySurface.h"
#include "mheg/engine/AnyMHEGProfile.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/MhegHostEntryPoints.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "mheg/engine/Variables.h"
#include "utilities/QuoltTimer.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

static QuoltTracer s_tracer("mheg_entryfield", false);

namespace {

constexpr int kInteractionCompleted = 10;
constexpr int kEntryFieldFull = 30;
constexpr unsigned kMultitapTimeoutMs = 1500;

// The multi-tap time-out: 1500 ms, unless QUOLT_MHEG_MULTITAP_MS names another (1 to 600000 ms)
// for a PC run; the end-to-end tests, whose key presses a loaded machine may space out by more
// than the time-out, give a long one.
unsigned multitapTimeoutMs() {
    // Read once, at the first call, and kept. The whole text must be a number, so "2000ms" falls
    // back to 1500, as do 0 and values above 600000.
    static const unsigned ms = [] {
        const char* text = std::getenv("QUOLT_MHEG_MULTITAP_MS");
        if (text == nullptr || *text == '\0') return kMultitapTimeoutMs;
        char* end = nullptr;
        unsigned long value = std::strtoul(text, &end, 10);
        if (*end != '\0' || value == 0 || value > 600000) return kMultitapTimeoutMs;
        return static_cast<unsigned>(value);
    }();
    return ms;
}

// The field whose multi-tap cursor is pending (engine thread), the same for the timer's call-back,
// and the one cursor timer (0 while there is none).
EntryField* s_active = nullptr;
std::atomic<EntryField*> s_timedField{nullptr};
unsigned s_timer = 0;
uint32_t (*s_clock)() = nullptr;

// The cursor styles of the insert, overwrite and pending multi-tap states: a bar 10 wide and 3
// high, a block as wide as the character under it and 2 high, a bar 10 wide and 6 high; all from
// the bottom left of the character cell.
unsigned char s_insertBits[4] = {0xFF, 0xFF, 0xFF, 0xFF};
unsigned char s_pendingBits[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
hal::CursorStyle s_cursors[5];

// Touches no field here: it posts the pointer's value as a message.
void sendCursorTimeoutEvent(void*) {
    ZIDAD_Message message = {{MSG_ENTRYFIELD_CURSOR_TIMEOUT, reinterpret_cast<uintptr_t>(s_timedField.load()), 0}};
    MHEG_PostTransitionMsg(message);
}

// Does nothing when the timer exists, so it can be called before each start. After a failure
// s_timer stays 0 and the next call tries again.
bool createTimer() {
    if (s_timer != 0) return true;
    if (!QuoltTimerCreate(sendCursorTimeoutEvent, nullptr, &s_timer, QUOLT_TIMER_KEPT)) {
        s_timer = 0;
        trace_output(&s_tracer, 1, 1, 0, trace_string("no cursor timer\n"));
        return false;
    }
    return true;
}

void destroyTimer() {
    if (s_timer != 0) QuoltTimerDestroy(s_timer);
    s_timer = 0;
}

// The bytes of the character that begins at bytes[0] of the length left: a whole UTF-8 sequence,
// else 1 (a stray continuation byte, a lead byte of no sequence, a sequence broken or cut short:
// kept as a character of its own, so that the content is never cut there).
unsigned characterLength(const unsigned char* bytes, unsigned left) {
    const unsigned char lead = bytes[0];
    if (lead < 0xC0 || lead > 0xF7) return 1;
    // The lead byte gives the size: 0xE2 0x82 0xAC is one character of 3 bytes, but with 2 bytes
    // left the 0xE2 counts as a character of 1.
    const unsigned size = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (size > left) return 1;
    for (unsigned i = 1; i < size; ++i)
        if (bytes[i] < 0x80 || bytes[i] > 0xBF) return 1;
    return size;
}

KeypadFilterType filterFor(int inputType, KeypadFilterType current) {
    switch (inputType) {
        case 1: return KeypadLetters;
        case 2: return KeypadDigits;
        case 3: return KeypadAnyCharacter;
        case 4: return KeypadFilterList;
        default: return current;
    }
}

// Without a current application the hook is 10, the one value that create accepts.
int applicationTextHook() {
    Application* application = Application::CurrentApplication();
    return application != nullptr ? application->textContentHook() : 10;
}

}  // namespace

// The array is indexed by m_cursorState in draw, so the order of the entries must follow the
// values of that state. Until this has run, the entries are default styles.
void initialiseEntryFieldCursors() {
    const UPoint origin(0, 0);
    s_cursors[0] = s_cursors[1] = hal::CursorStyle(hal::cursor_bitmap, 10, 3, hal::corner_bottom_left, origin, zaze::ColourData(), s_insertBits);
    s_cursors[2] = hal::CursorStyle(hal::cursor_block, 0, 2, hal::corner_bottom_left, origin, zaze::ColourData(), nullptr);
    s_cursors[3] = hal::CursorStyle();
    s_cursors[4] =
        hal::CursorStyle(hal::cursor_bitmap_other, 10, 6, hal::corner_bottom_left, origin, zaze::ColourData(), s_pendingBits);
}

EntryField* EntryField::active() { return s_active; }

void EntryField::setMultitapClock(uint32_t (*clock)()) { s_clock = clock; }

// A field made while none is active claims the active place and the timer; a later field takes
// them over when a key types into it. The input type set here is provisional, as initialize
// replaces it.
EntryField::EntryField(Group* group) : Text(kEntryField, group), m_translator(KeypadDigits, int(multitapTimeoutMs())) {
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    m_inputType = profile != nullptr && profile->isEntryFieldInputTypeSupported(3) ? 3 : 2;
    if (s_clock != nullptr) m_translator.setClock(s_clock);
    if (s_active == nullptr) {
        s_active = this;
        s_timedField.store(this);
        createTimer();
    }
}

// The active field takes the timer with it and clears both pointers, so that endInteraction in
// another field does not reach a deleted one.
EntryField::~EntryField() {
    if (s_active == this) {
        destroyTimer();
        s_active = nullptr;
        s_timedField.store(nullptr);
    }
}

// The hook comes from the description or, without one there, from the application. Whether it was
// given is passed on separately, because the value alone no longer tells.
EntryField* EntryField::create(EntryFieldClass* d, Group* group) {
    if (d == nullptr || group == nullptr || !group->validateNewIngredient(&d->object_identifier)) return nullptr;
    const bool hasHook = (d->m & EntryFieldClass::m_content_hook) != 0;
    const int hook = hasHook ? int(d->content_hook) : applicationTextHook();
    if (hook != 10) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("entry field with content hook %d not made\n", hook));
        return nullptr;
    }
    EntryField* field = numbered(new (mheg_alloc) EntryField(group), &d->object_identifier);
    if (field != nullptr) field->initialize(*d, hasHook, hook);
    return field;
}

// The copy is initialised from the definition, not from the present state, so it starts with the
// original content rather than the text typed since. The hook is the one this field has now.
Root* EntryField::clone() {
    const EntryFieldClass* d = static_cast<const EntryFieldClass*>(definition());
    if (d == nullptr || getGroup() == nullptr) return nullptr;
    EntryField* copy = numberedClone(new (mheg_alloc) EntryField(getGroup()));
    if (copy != nullptr) copy->initialize(*d, (d->m & EntryFieldClass::m_content_hook) != 0, contentHook());
    return copy;
}

void EntryField::initialize(const EntryFieldClass& d, bool hasHook, int hook) {
    setHasHook(hasHook);
    initialiseFrom(&d.original_box_size, (d.m & EntryFieldClass::m_original_position) ? &d.original_position : nullptr,
                   (d.m & EntryFieldClass::m_text_colour) ? &d.text_colour : nullptr,
                   (d.m & EntryFieldClass::m_background_colour) ? &d.background_colour : nullptr,
                   (d.m & EntryFieldClass::m_font_attributes) ? &d.font_attributes : nullptr,
                   (d.m & EntryFieldClass::m_original_font) ? &d.original_font : nullptr, int(d.horizontal_justification),
                   int(d.vertical_justification), int(d.line_orientation), int(d.start_corner), d.text_wrapping != 0);
    // The ingredient keeps any content (a referenced one too), but the field draws only its own text.
    const ContentBody* content = (d.m & EntryFieldClass::m_original_content) ? &d.original_content : nullptr;
    setAttributes(d.initially_active != 0, d.shared != 0, hook, content);
    setEngineResponds(d.engine_resp != 0);
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    // An input type the profile does not support becomes 2. Type 4 also takes its list of
    // characters, up to the first zero byte or the given length, whichever comes first.
    if (profile != nullptr && profile->isEntryFieldInputTypeSupported(int(d.input_type))) {
        m_inputType = int(d.input_type);
        if (m_inputType == 4 && (d.m & EntryFieldClass::m_char_list) && d.char_list.data != nullptr)
            m_charList.assign(reinterpret_cast<const char*>(d.char_list.data), strnlen(reinterpret_cast<const char*>(d.char_list.data), d.char_list.numocts));
    } else {
        m_inputType = 2;
    }
    m_obscured = d.obscured_input != 0;
    // Must be set before CopyText below, which cuts the content to this limit. A negative limit
    // becomes 0, which stands for no limit.
    m_maxLength = d.max_length < 0 ? 0 : int(d.max_length);
    if (content != nullptr && content->t == ContentBody::T_included_content && content->u.included_content != nullptr) {
        CopyText(content->u.included_content->data, content->u.included_content->numocts);
        // Saved after the cut, for resetAttributes to restore.
        m_originalText = m_text;
    }
    const hal::AnyColourAPI* colours = mheg::displayResources().getColourAPI();
    zaze::ColourData highlight;
    if ((d.m & EntryFieldClass::m_highlight_ref_colour) && colours != nullptr && GetColourIndex(*colours, d.highlight_ref_colour, highlight))
        setHighlightRefColour(highlight);
    setDefinition(&d);
}

// ---- the text ----

void EntryField::CopyText(const unsigned char* bytes, unsigned length) {
    // Splits the bytes into characters and stops at the limit between two of them, so a sequence
    // is not cut. With limit 3, the 5 bytes of "añbc" give offsets 0, 1 and 3 and end = 4, which
    // keeps "añb". Null bytes give an empty text, and an entry point past the new end is pulled
    // back to it.
    std::vector<Character> chars;
    unsigned end = 0;
    while (bytes != nullptr && end < length) {
        if (m_maxLength > 0 && int(chars.size()) == m_maxLength) break;
        const unsigned size = characterLength(bytes + end, length - end);
        chars.push_back({int(end), true});
        end += size;
    }
    m_text.assign(reinterpret_cast<const char*>(bytes != nullptr ? bytes : reinterpret_cast<const unsigned char*>("")), end);
    m_chars.swap(chars);
    m_entryPoint = std::min(m_entryPoint, characterCount());
}

void EntryField::PutChar(unsigned char byte) {
    const int count = characterCount();
    // At the limit there is no place for another character, in either mode.
    if (m_maxLength > 0 && m_entryPoint >= m_maxLength) return;
    bool grew = false;
    if (m_overwrite && m_entryPoint < count) {
        // The character under the cursor, however many bytes it takes, gives way to the typed one.
        const int offset = m_chars[size_t(m_entryPoint)].offset;
        const int next = m_entryPoint + 1 < count ? m_chars[size_t(m_entryPoint) + 1].offset : int(m_text.size());
        // The later offsets shrink by the bytes saved: in "añb" with the cursor at 1, "ñ" runs
        // from 1 to 3, so a typed "x" takes its place and "b" moves from 3 to 2.
        m_text.replace(size_t(offset), size_t(next - offset), 1, char(byte));
        for (int i = m_entryPoint + 1; i < count; ++i) m_chars[size_t(i)].offset -= next - offset - 1;
        m_chars[size_t(m_entryPoint)].fromContent = false;
    } else {
        const int offset = m_entryPoint < count ? m_chars[size_t(m_entryPoint)].offset : int(m_text.size());
        m_text.insert(size_t(offset), 1, char(byte));
        // Later characters move on by the one byte inserted, before the new entry goes in. With
        // limit 3, "x" typed at 1 in "abc" makes "axbc" with offsets 0 to 3, and the cut at offset
        // 3 leaves "axb".
        for (int i = m_entryPoint; i < count; ++i) ++m_chars[size_t(i)].offset;
        m_chars.insert(m_chars.begin() + m_entryPoint, Character{offset, false});
        if (m_maxLength > 0 && count == m_maxLength) {
            // Inserted into a full field: the last character is pushed out.
            m_text.resize(size_t(m_chars[size_t(m_maxLength)].offset));
            m_chars.resize(size_t(m_maxLength));
        } else {
            grew = true;
        }
    }
    ++m_entryPoint;
    draw();
    // Sent when an insertion has just reached the limit. Overwriting, or pushing a character out
    // of a full field, leaves grew false and sends nothing.
    if (m_maxLength > 0 && grew && characterCount() == m_maxLength) sendToEngineEventQueue(engineRef(), kEntryFieldFull, 0);
}

// Removes the character before the cursor, which need not be the last of the text, with all its
// bytes. Later offsets drop by that many bytes; at the start of the text nothing happens.
void EntryField::deleteLastChar() {
    const int count = characterCount();
    if (count == 0 || m_entryPoint == 0) return;
    const int index = m_entryPoint - 1;
    const int offset = m_chars[size_t(index)].offset;
    const int next = index + 1 < count ? m_chars[size_t(index) + 1].offset : int(m_text.size());
    m_text.erase(size_t(offset), size_t(next - offset));
    m_chars.erase(m_chars.begin() + index);
    for (size_t i = size_t(index); i < m_chars.size(); ++i) m_chars[i].offset -= next - offset;
    --m_entryPoint;
    draw();
}

// An obscured field shows one "*" per character, so cursor positions still fit. The character
// still pending is shown as it is: "abc" with the entry point at 3 reads "**c" until the time-out.
std::string EntryField::shownText() const {
    if (!m_obscured) return m_text;
    std::string shown;
    for (int i = 0; i < characterCount(); ++i) {
        if (m_cursorState == kMultitapPending && i == m_entryPoint - 1) {
            const int offset = m_chars[size_t(i)].offset;
            const int next = i + 1 < characterCount() ? m_chars[size_t(i) + 1].offset : int(m_text.size());
            shown.append(m_text, size_t(offset), size_t(next - offset));
        } else {
            shown += '*';
        }
    }
    return shown;
}

// ---- drawing ----

void EntryField::draw() {
    MHEGDisplayResources& display = mheg::displayResources();
    if (display.getMhegRenderer() == nullptr || m_surface == nullptr) return;
    m_surface->clear();
    hal::CursorStyle cursor;
    // -1 stands for no cursor, which is what a field without the interaction gets.
    int position = -1;
    if (Interactible::interacting() == this) {
        // A pending state survives redrawing; otherwise the style follows the overwrite mode at
        // each draw.
        if (m_cursorState != kMultitapPending) m_cursorState = m_overwrite ? kOverwrite : kInsert;
        position = m_entryPoint;
        if (m_cursorState >= 0 && m_cursorState <= kMultitapPending) cursor = s_cursors[m_cursorState];
        cursor.colour = zaze::ColourData(m_textColour);
    }
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    const bool wrapping = profile != nullptr && profile->isInteractionChannelExtensionSupported();
    bool pending = false;
    if (hal::AnyBitmapFont* font = getFont(pending)) {
        // While getFont reports the font as pending, the field is drawn without its text.
        const std::string shown = pending ? std::string() : shownText();
        drawBytes(*font, shown.empty() ? nullptr : reinterpret_cast<const unsigned char*>(shown.data()), int(shown.size()),
                  URect(4, 4, 4, 4), position >= 0 ? &cursor : nullptr, position, wrapping);
    }
    // Comes after the text, so that the highlight lies over it.
    if (engineResponds() && highlightStatus()) Highlight(highlightRefColour(), 4);
}

// ---- keys and interaction ----

void EntryField::stopCursorTimer() {
    if (s_timer != 0) QuoltTimerStop(s_timer);
}

void EntryField::startCursorTimer() {
    // The timer went with the field that was active when it was destroyed: made again.
    if (!createTimer()) return;
    QuoltTimerStart(s_timer, multitapTimeoutMs());
}

// The active field may be another one, so its saved cursor state is put back and it is redrawn.
// This field is drawn after stopInteracting, because draw shows a cursor just for the field that
// has the interaction. The completion event is queued last, when the text and the state are
// settled.
void EntryField::endInteraction() {
    if (s_active != nullptr) {
        s_active->m_cursorState = s_active->m_savedCursorState;
        if (s_active != this) s_active->draw();
    }
    stopCursorTimer();
    Interactible::stopInteracting();
    draw();
    sendToEngineEventQueue(engineRef(), kInteractionCompleted, 0);
}

// A message for a field that is no longer the active one is ignored. The redraw also masks the
// last character of an obscured field.
void EntryField::handleCursorTimeout() {
    if (s_active != this) return;
    m_cursorState = m_savedCursorState;
    draw();
}

void EntryField::doProcessUserInput(unsigned key) {
    switch (key) {
        // 16 empties the field and ends the interaction, 15 ends it with the text kept, 3 deletes
        // backwards and 4 moves the cursor on by one character, at most to the end.
        case 16:
            m_text.clear();
            m_chars.clear();
            m_entryPoint = 0;
            endInteraction();
            return;
        case 15: endInteraction(); return;
        case 3: deleteLastChar(); return;
        case 4:
            if (m_entryPoint < characterCount()) ++m_entryPoint;
            draw();
            return;
        default: break;
    }
    if (key < 5 || key > 14) return;
    // The filter is set again for each digit key, before the translator sees it; type 4 needs its
    // list as well.
    m_filter = filterFor(m_inputType, m_filter);
    m_translator.setFilterType(m_filter);
    if (m_inputType == 4) m_translator.setFilterList(m_charList.c_str());
    char out[2] = {0, 0};
    // Codes 5 to 14 become '0' to '9', so 7 is passed as '2'. The result tells whether the
    // character replaces the one typed before; an empty out means that the key typed nothing.
    const bool replaces = m_translator.passInKey(char('0' + (key - 5)), out, 2);
    if (out[0] == 0) return;
    // With the cursor at the start there is no character before it to replace, so the new one is
    // typed normally.
    const bool inPlace = replaces && m_entryPoint > 0;
    if (inPlace) {
        // The character typed last gives way in place, in either mode: taken out and typed again,
        // an overwrite would take the character after it too.
        --m_entryPoint;
        const bool overwrite = m_overwrite;
        // Stepping back also gets the character past PutChar's limit in a full field: with limit 2
        // and the entry point at 2, it is typed at 1. As an overwrite it does not queue the full
        // event again.
        m_overwrite = true;
        PutChar(static_cast<unsigned char>(out[0]));
        m_overwrite = overwrite;
    } else {
        PutChar(static_cast<unsigned char>(out[0]));
    }
    // What the key typed; an obscured field's characters stay hidden here too.
    const std::string text = m_obscured ? std::string(size_t(characterCount()), '*') : m_text;
    trace_output(&s_tracer, 4, 1, 0,
                 trace_string("%s %d: key %d types '%c'%s, text '%s'\n", Group::nameOf(getGroup()), objectNumber(), int(key - 5),
                              m_obscured ? '*' : out[0], inPlace ? " in place of the last" : "", text.c_str()));
    // Saved just when not pending already; a second tap would otherwise save the pending state
    // itself, and the time-out would restore that.
    if (m_cursorState != kMultitapPending) m_savedCursorState = m_cursorState;
    if (m_inputType != 2) m_cursorState = kMultitapPending;
    // PutChar drew before the pending state was set, so the field is drawn again with the pending
    // cursor.
    draw();
    // The timer is stopped, given to this field and started anew, so the time-out runs in full
    // from the latest key.
    stopCursorTimer();
    s_active = this;
    s_timedField.store(this);
    startCursorTimer();
}

bool EntryField::setInteractionStatus(GenericBoolean value) {
    if (!isAvailable()) return false;
    bool interact = false;
    // The value is resolved here just to learn whether the interaction is being switched off, in
    // which case no cursor time-out should follow. The change itself is made by Interactible,
    // which gets the value unresolved.
    if (cvtBoolean(callingGroup(), interact, value) && !interact) stopCursorTimer();
    return Interactible::setInteractionStatus(value, *this);
}

bool EntryField::getInteractionStatus(ObjectReference result) const {
    return isAvailable() && Interactible::getInteractionStatus(result, callingGroup());
}

bool EntryField::getHighlightStatus(ObjectReference result) const {
    return isAvailable() && Interactible::getHighlightStatus(result, callingGroup());
}

bool EntryField::IsEventValid(EventType_Root event) const { return event >= 1 && event <= 5; }

// Does not go through endInteraction, so the completion event is not queued from here.
bool EntryField::deactivate() {
    Interactible::stopInteracting();
    return Text::deactivate();
}

// The saved text was already cut to the limit, so CopyText keeps it whole.
void EntryField::resetAttributes() {
    CopyText(reinterpret_cast<const unsigned char*>(m_originalText.data()), unsigned(m_originalText.size()));
    Text::resetAttributes();
}

// ---- actions ----

bool EntryField::SetData(NewContent* content) {
    // Just new included content is taken; other kinds return false and leave the text as it was.
    // CopyText applies the limit, and no full event is queued even when the new text reaches it.
    if (!isAvailable() || content == nullptr || content->t != NewContent::T_new_included_content || content->u.new_included_content == nullptr)
        return false;
    const ASN1DynOctStr* octets = nullptr;
    if (!extractGenericString(callingGroup(), octets, *content->u.new_included_content) || octets == nullptr) return false;
    CopyText(octets->data, octets->numocts);
    draw();
    return true;
}

bool EntryField::GetTextData(ObjectReference* reference) {
    Group* group = callingGroup();
    Root* variable = group != nullptr && reference != nullptr ? group->findObject(reference) : nullptr;
    // The result must be an available octet string variable. It receives the real text, also from
    // an obscured field.
    if (!isAvailable() || variable == nullptr || !variable->isAvailable() || variable->GetType() != kOctetStringVariable) return false;
    static_cast<OctetStringVariable*>(variable)->setText(m_text.data(), unsigned(m_text.size()));
    return true;
}

bool EntryField::SetEntryPoint(GenericInteger point) {
    int value = 0;
    if (!isAvailable() || !cvtInteger(callingGroup(), value, point)) return false;
    // Counted in characters, not bytes, and clamped: in a text of 4 characters, -3 becomes 0 and 9
    // becomes 4.
    m_entryPoint = std::max(0, std::min(value, characterCount()));
    draw();
    return true;
}

bool EntryField::GetEntryPoint(ObjectReference result) const {
    return isAvailable() && writeIntegerResult(callingGroup(), &result, m_entryPoint);
}

bool EntryField::SetOverwriteMode(GenericBoolean mode) {
    bool overwrite = false;
    const bool set = isAvailable() && cvtBoolean(callingGroup(), overwrite, mode);
    // A mode that cannot be read leaves the old one in force. The redraw picks the cursor style
    // that goes with the mode.
    if (set) m_overwrite = overwrite;
    draw();
    return set;
}

bool EntryField::GetOverwriteMode(ObjectReference result) const {
    return isAvailable() && writeBooleanResult(callingGroup(), result, m_overwrite, true);
}
