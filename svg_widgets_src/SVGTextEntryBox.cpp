/*
 * Edits a single text by remote control or keyboard under the rules of an entry mode. Key messages
 * are sorted into cursor moves, digits, keyboard characters and the rest; the handlers change
 * m_text and m_cursor and normally end in updateDisplay(), which redraws the text and the arrows
 * but not the background. In text mode a one-shot timer can step the cursor on after a pause in
 * multi-tap typing. The background pass fills the text place that the foreground pass reads, so a
 * change of state or size redraws both in that order.
 */
#include "svg_widgets_src/SVGTextEntryBox.h"

#include "profile/ProfileAccessors.h"
#include "svg_widgets_src/SVGArrowRow.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/TextEditHelper.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/UTF8.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Keyboard characters that reach the entry as key ids equal to their codes: control keys
// (backspace, tab, line feed, escape), printable ASCII with delete, the Latin letters of the
// character map and the six Turkish letters.
bool isKeyboardCharacter(ZAZ_keypressId key) {
    if (key == 8 || key == 9 || key == 10 || key == 27 || key == 159 || key == 255) return true;
    // The gaps are deliberate parts of the test: 208, 215, 222, 240, 247 and 254 are not accepted
    // and go on to the other key handlers.
    if ((key >= 32 && key <= 127) || (key >= 192 && key <= 207) || (key >= 209 && key <= 214) || (key >= 216 && key <= 221)) return true;
    if ((key >= 223 && key <= 239) || (key >= 241 && key <= 246) || (key >= 248 && key <= 253)) return true;
    return key == 286 || key == 287 || key == 304 || key == 305 || key == 350 || key == 351;
}

// One character of the text for a keyboard code: the code is the character's Unicode value.
UString keyboardCharacter(int code) {
    // Four bytes are enough, as a 16-bit code takes at most three in UTF-8; 286 becomes the two
    // bytes C4 9E.
    unsigned char bytes[4];
    unsigned char* out = bytes;
    unsigned n = UTF8::encodeUcs2(static_cast<unsigned short>(code), out);
    return UString(bytes, n);
}

bool isDigitCode(int code) { return code >= '0' && code <= '9'; }

}  // namespace

SVGTextEntryBox::SVGTextEntryBox(UIFramework& framework, SVGContext& context)
    : SVGWindow(framework, context),
      m_background(context.getPaletteModel()),
      m_textSurface(context.getPaletteModel()),
      m_previousValue("000.000.000.000"),
      m_maxLength(0),
      m_cursor(0),
      m_maxValue(-1),
      m_minValue(-1),
      m_mode(TEXT),
      m_cursorVisible(true),
      m_underlineCursor(false),
      m_leftRightEnabled(true),
      m_upDownEnabled(true),
      m_cursorMovesAutomatically(false),
      m_deleteEnabled(false),
      m_deleteKey(ZAZ_KEY_LEFT),
      m_wrapAround(false),
      m_leftArrowImage(0),
      m_rightArrowImage(0),
      m_leftArrow(framework, context),
      m_rightArrow(framework, context),
      m_disabled(false),
      m_ellipsis(false),
      m_lineSpacing(0),
      m_wrap(false),
      m_lineCount(1),
      m_insertPending(true),
      m_insertMode(false),
      m_lastMultiTapKey(kNoKey),
      m_alignment(SVGSurface::MIDDLE_LEFT),
      m_alignmentFixed(false),
      m_cursorTimer(nullptr),
      m_hexPressCount(0),
      m_hexLastPosition(0),
      m_hexLastDigit(0),
      m_drawnCursor(-1) {
    resetCachedXML();
    setSVGName(ACTIVE_UNFOCUSED, 28);
    setSVGName(ACTIVE_FOCUSED, 26);
    setSVGName(INACTIVE_UNFOCUSED, 29);
    setSVGName(INACTIVE_FOCUSED, 27);
}

// A timer left running would send its message to a box that no longer exists.
SVGTextEntryBox::~SVGTextEntryBox() { stopMoveCursorTimer(); }

// ---- messages -----------------------------------------------------------------------------

bool SVGTextEntryBox::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        ZAZ_keypressId key = static_cast<const UIKeyPressMessage&>(message).key();
        // Tested first, so left and right reach onKeyLeftRight() in whatever mode the box is, and
        // the delete key does so too when it is the left key.
        if (key == ZAZ_KEY_LEFT || key == ZAZ_KEY_RIGHT) return onKeyLeftRight(key);
        if (isKeyboardCharacter(key)) return onKeyboardPress(key);
        if (key >= ZAZ_KEY_ZERO && key <= ZAZ_KEY_ZERO + 9) return onDigit(key);
        return onIgnoreKeyPress(key);
    }
    if (message.type() == UITimerMessage::MessageType && message.id() == kMoveCursorTimerId) {
        // The one-shot timer that fired is gone: its handle is not killed again.
        if (static_cast<const UITimerMessage&>(message).timerHandle() == m_cursorTimer) m_cursorTimer = nullptr;
        return onMoveCursorTimer();
    }
    return UIWindow::handleMessage(message);
}

// ---- creation and life --------------------------------------------------------------------

void SVGTextEntryBox::create(int id, int leftArrowImage, int rightArrowImage, const UString& text, const IVRARect& rect, UIWindow* parent) {
    m_leftArrowImage = leftArrowImage;
    m_rightArrowImage = rightArrowImage;
    commonCreateStep(id, text, rect, parent);
}

void SVGTextEntryBox::create(int id, int leftArrowImage, int rightArrowImage, int textStringId, const IVRARect& rect, UIWindow* parent) {
    UString text;
    UIResourceManager* resources = m_framework.resourceManager();
    // A string that cannot be found gives an empty box rather than a failed creation.
    if (resources != nullptr && !resources->lookupString(textStringId, text)) text.clear();
    create(id, leftArrowImage, rightArrowImage, text, rect, parent);
}

void SVGTextEntryBox::commonCreateStep(int id, const UString& text, const IVRARect& rect, UIWindow* parent) {
    IVRARect moved = inParentClientArea(rect, parent);
    SVGWindow::setWindowRect(moved);
    setParentWindow(parent);
    setId(id);
    m_text = text;
    // On a box that already exists the new values are stored and nothing is redrawn.
    if (isCreated()) return;
    m_background.setUISurface(createSurface(moved, true, false));
    m_textSurface.setUISurface(createSurface(moved, true, false));
    UIWindow::create();
    drawTextEntryBox();
}

void SVGTextEntryBox::setFocus(bool focus) {
    // The old state is kept so that afterStateChange() can tell a real change from a repeated
    // call.
    WIDGET_STATE before = m_state;
    SVGWindow::setFocus(focus);
    afterStateChange(before);
}

void SVGTextEntryBox::setActive(bool active) {
    WIDGET_STATE before = m_state;
    SVGWindow::setActive(active);
    afterStateChange(before);
}

void SVGTextEntryBox::afterStateChange(WIDGET_STATE before) {
    // A repeated call must not lose the cursor position. After a real change editing starts at the
    // first character, and in PIN mode the cursor at 0 means that the next digit begins a new PIN.
    if (before == m_state) return;
    m_cursor = 0;
    if (isCreated()) drawTextEntryBox();
}

void SVGTextEntryBox::destroy() {
    SVGWindow::destroy();
    m_background.setCleanUISurface();
    m_textSurface.setCleanUISurface();
    // Whatever the flags say now, a timer still running would only move a cursor nobody sees.
    stopMoveCursorTimer();
}

bool SVGTextEntryBox::setWindowRect(const IVRARect& rect) {
    if (!isCreated()) return false;
    SVGWindow::setWindowRect(rect);
    // The new size reaches the drawing through getWindowRect() in renderBackground().
    drawTextEntryBox();
    return true;
}

bool SVGTextEntryBox::setVisible(bool visible) {
    UIWindow::setVisible(visible);
    // The arrows are widgets of their own, so they are shown or hidden separately.
    updateArrows();
    return true;
}

// ---- text and settings --------------------------------------------------------------------

bool SVGTextEntryBox::setText(const UString& text) {
    if (!isCreated()) return false;
    m_text = text;
    if (m_text.empty()) m_cursor = 0;
    else if (m_cursor > length() - 1) m_cursor = length() - 1;
    updateDisplay();
    return true;
}

// Builds what is shown, not what is stored: a PIN appears as stars, and without the underline the
// cursor is marked by brackets, so "1234" with the cursor at 1 shows as "1[2]34". An empty text
// gets no brackets.
UString SVGTextEntryBox::getFormattedText() const {
    UString shown;
    if (m_mode == PIN) {
        for (int i = 0; i < length(); ++i) shown.append("*");
    } else {
        shown = m_text;
    }
    if (!m_underlineCursor && gotFocus() && m_cursorVisible && !m_disabled && !shown.empty()) {
        unsigned at = m_cursor < 0 ? 0u : unsigned(m_cursor);
        UString marked = shown.left(at);
        marked.append("[");
        marked.append(shown.mid(at, 1));
        marked.append("]");
        marked.append(shown.mid(at + 1));
        shown = marked;
    }
    return shown;
}

void SVGTextEntryBox::setTextAlignment(SVGSurface::TEXT_ALIGN alignment) {
    m_alignment = alignment;
    m_alignmentFixed = alignment != SVGSurface::ALIGN_DEFAULT;
}

UString SVGTextEntryBox::charAt(int i) const { return i < 0 ? UString() : m_text.mid(unsigned(i), 1); }

void SVGTextEntryBox::replaceAt(int i, const UString& c) {
    // A negative index cast to unsigned would become a huge position.
    if (i < 0) return;
    m_text.setSubstring(unsigned(i), 1, c);
}

bool SVGTextEntryBox::insertAt(int i, const UString& c) {
    if (i < 0) return false;
    int n = length();
    // A maximum length of 0 or less sets no limit here.
    bool full = m_maxLength > 0 && n >= m_maxLength;
    // A trailing space is given up even when the text is not full. With "ab   " an insertion of
    // "c" at 2 gives "abc  ", still five characters.
    if (n > 0 && m_text.charAt(unsigned(n - 1)) == ' ') {
        // The owner's padding makes room: the length stays.
        m_text.truncate(unsigned(n - 1));
    } else if (full) {
        return false;
    }
    m_text.setSubstring(unsigned(i), 0, c);
    return true;
}

// ---- modes and numbers --------------------------------------------------------------------

void SVGTextEntryBox::setEntryMode(TextEntryMode mode) {
    int maxBefore = m_maxLength;
    m_mode = mode;
    switch (mode) {
    case NUMBER:
        m_cursorVisible = m_leftRightEnabled = m_upDownEnabled = false;
        break;
    case TEXT:
        m_cursorVisible = true;
        m_leftRightEnabled = m_maxLength > 1;
        m_upDownEnabled = true;
        m_cursorMovesAutomatically = m_deleteEnabled = false;
        break;
    case PIN:
        m_cursorVisible = m_leftRightEnabled = m_upDownEnabled = m_cursorMovesAutomatically = false;
        break;
    case DATE:
    case TIME:
    case TIME_SECONDS:
    case SIX_DIGITS:
    case HEXADECIMAL:
    case IP_ADDRESS:
        m_cursorVisible = true;
        // In hexadecimal mode the arrows depend on the length in force before the call, not on the
        // 16 set below.
        m_leftRightEnabled = mode == HEXADECIMAL ? maxBefore > 1 : true;
        m_upDownEnabled = false;
        if (mode != IP_ADDRESS) m_cursorMovesAutomatically = false;
        // The lengths include the separators: a date has them at positions 2 and 5, a time at 2,
        // and an IP address has four groups of three digits with three dots.
        if (mode == DATE) m_maxLength = 10;
        if (mode == TIME) m_maxLength = 5;
        if (mode == TIME_SECONDS) m_maxLength = 8;
        if (mode == HEXADECIMAL) m_maxLength = 16;
        if (mode == IP_ADDRESS) m_maxLength = 15;
        break;
    default:
        break;
    }
}

// Modes with a fixed form ignore the number given and restore their own length.
void SVGTextEntryBox::setMaxNoOfChars(int n) {
    switch (m_mode) {
    case DATE: m_maxLength = 10; break;
    case TIME: m_maxLength = 5; break;
    case TIME_SECONDS: m_maxLength = 8; break;
    case SIX_DIGITS: m_maxLength = 6; break;
    case IP_ADDRESS: m_maxLength = 15; break;
    default: m_maxLength = n; break;
    }
    // Repeats the rule of setEntryMode(), so mode and length may be set in either order.
    if (m_mode == TEXT) m_leftRightEnabled = n > 1;
}

int SVGTextEntryBox::getNumericContents() const {
    if (m_mode == HEXADECIMAL) {
        // Sixteen digits hold more than an int: such a value is no number here, never a wrapped one.
        errno = 0;
        long long value = strtoll(m_text.charArray() != nullptr ? m_text.charArray() : "", nullptr, 16);
        if (errno == ERANGE || value > INT_MAX || value < INT_MIN) return -1;
        return int(value);
    }
    // Adds the digits up from the right and skips everything else: "12:30" gives 0 + 30 + 200 +
    // 1000 = 1230. An empty text gives 0.
    long long value = 0, scale = 1;
    for (int i = length() - 1; i >= 0; --i) {
        unsigned short c = m_text.charAt(unsigned(i));
        if (!isDigitCode(c)) continue;
        // Beyond ten digits just leading zeros are acceptable, and the scale stops growing, so the
        // sum cannot overflow a long long.
        if (scale > INT_MAX) {
            if (c != '0') return -1;
            continue;
        }
        value += (c - '0') * scale;
        if (value > INT_MAX) return -1;
        scale *= 10;
    }
    return int(value);
}

void SVGTextEntryBox::setNumericContents(int v) {
    // This also catches the -1 that getNumericContents() returns for a value too large, so such a
    // text stays untouched.
    if (v < 0) return;
    // A negative limit is switched off. The minimum is applied last and wins if the two limits
    // cross.
    if (m_maxValue >= 0 && m_maxValue < v) v = m_maxValue;
    if (m_minValue >= 0 && m_minValue > v) v = m_minValue;
    char buffer[64];
    // Hexadecimal values are padded to the full length, 255 with length 4 to "00FF"; the cap of 32
    // keeps the result inside the buffer.
    if (m_mode == HEXADECIMAL) snprintf(buffer, sizeof buffer, "%0*X", m_maxLength < 0 ? 0 : (m_maxLength > 32 ? 32 : m_maxLength), unsigned(v));
    else snprintf(buffer, sizeof buffer, "%d", v);
    std::string number(buffer);
    // A number that does not fit is dropped, not cut. The test also keeps the subtraction below
    // from going negative: 42 with length 5 is filled up to "00042".
    if (int(number.size()) > m_maxLength) return;
    if (m_mode == FIXED_NUMBER) number.insert(0, size_t(m_maxLength) - number.size(), '0');
    setText(UString(number.c_str()));
    // Set after setText(), which would pull the cursor back onto the last character. One more than
    // the length is also how onDigit() counts in number mode.
    m_cursor = int(number.size()) + 1;
}

void SVGTextEntryBox::setMaxNumericValue(int v) {
    m_maxValue = v;
    // Writing the current value back applies the new limit at once. An empty text counts as 0 and
    // can so turn into a number.
    setNumericContents(getNumericContents());
}

void SVGTextEntryBox::setMinNumericValue(int v) {
    m_minValue = v;
    setNumericContents(getNumericContents());
}

int SVGTextEntryBox::getCharNumericContent(int i) const {
    if (i < 0) return 0;
    unsigned short c = m_text.charAt(unsigned(i));
    return isDigitCode(c) ? c - '0' : 0;
}

void SVGTextEntryBox::deleteChar() {
    int n = length();
    if (n == 0) return;
    // The text keeps its length, with a space filling the end: "abcd" with the cursor at 2 becomes
    // "acd " with the cursor at 1. insertAt() later uses such spaces up.
    if (m_cursor > 0 && m_cursor <= n) {
        m_text.setSubstring(unsigned(m_cursor - 1), 1, UString());
        m_text.append(" ");
        --m_cursor;
    } else if (m_cursor <= 0) {
        // At the start there is nothing before the cursor, so the last character is blanked and
        // the cursor jumps there: "abcd" becomes "abc " with the cursor at 3.
        m_text.setSubstring(unsigned(n - 1), 1, UString(" "));
        m_cursor = n - 1;
    }
    updateDisplay();
}

void SVGTextEntryBox::groupAroundCursor(int& start, int& count) const {
    int n = length(), p = m_cursor < 0 ? 0 : (m_cursor > n ? n : m_cursor);
    start = p;
    while (start > 0 && m_text.charAt(unsigned(start - 1)) != '.') --start;
    int end = p;
    while (end < n && m_text.charAt(unsigned(end)) != '.') ++end;
    count = end - start;
}

void SVGTextEntryBox::addChar(char c) {
    int start = 0, count = 0;
    groupAroundCursor(start, count);
    // A group takes at most three characters. The cursor stays where it is, on the character just
    // inserted.
    if (count > 2) return;
    const char text[2] = {c, '\0'};
    m_text.setSubstring(unsigned(m_cursor < 0 ? 0 : m_cursor), 0, UString(text));
    updateDisplay();
}

void SVGTextEntryBox::clearChar() {
    if (m_cursor < 0 || m_cursor >= length()) return;
    int start = 0, count = 0;
    groupAroundCursor(start, count);
    // The single digit of a group turns into 0, so that the group does not become empty.
    if (count >= 2) m_text.setSubstring(unsigned(m_cursor), 1, UString());
    else replaceAt(m_cursor, UString("0"));
    // Removing the last digit of a group leaves the cursor on the dot: "12.5" with the cursor at 1
    // becomes "1.5", and the cursor goes back to 0.
    if (m_cursor > 0 && m_text.charAt(unsigned(m_cursor)) == '.') --m_cursor;
    updateDisplay();
}

// ---- keys ---------------------------------------------------------------------------------

void SVGTextEntryBox::moveRight() {
    UIKeyPressMessage right(ZAZ_KEY_RIGHT);
    handleKeyPressMessage(right);
}

bool SVGTextEntryBox::onKeyLeftRight(ZAZ_keypressId key) {
    // A disabled box still reports the key as handled.
    if (m_disabled) return true;
    // Comes before the test of m_leftRightEnabled, so deleting works even when cursor moves are
    // switched off.
    if (m_deleteKey == ZAZ_KEY_LEFT && key == ZAZ_KEY_LEFT && m_mode == TEXT && m_deleteEnabled) {
        deleteChar();
        return true;
    }
    if (!m_leftRightEnabled) return true;
    bool right = key == ZAZ_KEY_RIGHT;
    int p = m_cursor, len = length();
    if (m_mode == NUMBER) {
        // Here the keys step the value, not the cursor. Below 0 nothing happens, because
        // setNumericContents() ignores negative values.
        setNumericContents(getNumericContents() + (right ? 1 : -1));
        updateDisplay();
        return true;
    }
    if (right) {
        ++p;
        switch (m_mode) {
        case HEXADECIMAL:
        case FIXED_NUMBER:
            if (p >= len) p = 0;
            break;
        case DATE:
            // Positions 2 and 5 hold separators and are stepped over; from the last position, 9,
            // the cursor returns to 0.
            if (p == 2) p = 3;
            else if (p == 5) p = 6;
            if (p >= len) p = 0;
            break;
        case TIME:
            if (p == 2) p = 3;
            if (p >= len) p = 0;
            break;
        case TIME_SECONDS:
        case IP_ADDRESS:
            // The separator is looked up in the text because the groups of an IP address may
            // differ in length.
            if (m_text.charAt(unsigned(p)) == (m_mode == TIME_SECONDS ? ':' : '.')) ++p;
            if (p >= len) p = 0;
            break;
        case SIX_DIGITS:
            // The cursor runs 0, 1, 2, 4, 5 and back to 0; digitInForm() follows the same path.
            if (p == 3) p = 4;
            if (p >= 6) p = 0;
            break;
        case TEXT:
        case PIN:
            // Without wrap-around the cursor stops at the last character.
            if (p >= len) p = m_wrapAround ? 0 : len - 1;
            break;
        default:
            break;
        }
    } else {
        // Mirrors the steps to the right: the same separators are skipped, and most forms go from
        // the first position to the last.
        --p;
        switch (m_mode) {
        case HEXADECIMAL:
        case FIXED_NUMBER:
            if (p < 0) p = len - 1;
            break;
        case DATE:
            if (p == 2) p = 1;
            else if (p == 5) p = 4;
            if (p < 0) p = len - 1;
            break;
        case TIME:
            if (p == 2) p = 1;
            if (p < 0) p = len - 1;
            break;
        case TIME_SECONDS:
        case IP_ADDRESS:
            if (p >= 0 && m_text.charAt(unsigned(p)) == (m_mode == TIME_SECONDS ? ':' : '.')) --p;
            if (p < 0) p = len - 1;
            break;
        case SIX_DIGITS:
            if (p == 3) p = 2;
            if (p < 0) p = 5;
            break;
        case TEXT:
        case PIN:
            if (p < 0) p = m_wrapAround ? len - 1 : 0;
            break;
        default:
            break;
        }
    }
    // An empty text has no last character: the cursor stays at the start.
    m_cursor = p < 0 ? 0 : p;
    updateDisplay();
    return true;
}

bool SVGTextEntryBox::onDigit(ZAZ_keypressId key) {
    if (m_disabled) return true;
    int d = key - ZAZ_KEY_ZERO;
    switch (m_mode) {
    case NUMBER: {
        int p = m_cursor;
        // A value of 0 is replaced, so typing 5 after "0" gives "5" and not "05".
        if (getNumericContents() == 0) {
            m_text.clear();
            p = 0;
        }
        if (m_maxLength == 0) {
            m_text.clear();
            m_cursor = 0;
            break;
        }
        // One more than the length exceeds the maximum exactly when the text is full; the digit
        // then starts a new number. With length 2, "42" followed by 7 gives "7".
        if (!m_text.empty()) p = length() + 1;
        if (p > m_maxLength) {
            m_text = UString::fromDecimalDigit(d);
            p = 1;
        } else {
            ++p;
            m_text.append(UString::fromDecimalDigit(d));
        }
        // Brings the typed value within the limits at once: with a maximum of 50, a 5 typed after
        // "7" shows 50. The cursor is set afterwards because this call moves it.
        setNumericContents(getNumericContents());
        m_cursor = p;
        break;
    }
    case TEXT:
        return onTextDigit(key);
    case PIN:
        // The first digit at position 0 discards the old PIN; once the PIN is full, further digits
        // are ignored.
        if (m_cursor == 0) m_text.clear();
        if (m_cursor < m_maxLength) {
            m_text.append(UString::fromDecimalDigit(d));
            m_cursor = m_cursor + 1;
        }
        break;
    case HEXADECIMAL:
        return onHexadecimalDigit(d);
    default:
        // A refused digit still counts as handled.
        if (!digitInForm(d)) return true;
        break;
    }
    updateDisplay();
    return true;
}

// Modes 3, 4, 5, 6, 8 and 9: the digit written into the text's form; false when refused (nothing
// changed, nothing drawn).
bool SVGTextEntryBox::digitInForm(int d) {
    int p = m_cursor;
    unsigned short first = m_text.charAt(0);
    switch (m_mode) {
    case DATE:
        // The day starts with 0 to 3 and has at most 1 after a 3, the month starts with 0 or 1 and
        // has at most 2 after a 1, and the year has to begin with 20.
        if ((p == 0 && d > 3) || (p == 1 && first == '3' && d >= 2) || (p == 3 && d >= 2) || (p == 4 && m_text.charAt(3) == '1' && d > 2) || (p == 6 && d != 2) ||
            (p == 7 && d != 0))
            return false;
        // The digit to the right is corrected when the new one would make it impossible: typing 3
        // over the start of day 29 gives 30, and 1 over the start of month 09 gives 10.
        if (p == 0 && d == 3 && m_text.charAt(1) > '1') replaceAt(1, UString("0"));
        if (p == 3 && d == 1 && m_text.charAt(4) > '2') replaceAt(4, UString("0"));
        break;
    case TIME:
        // Keeps hours up to 23 and minutes up to 59 as the digits are typed from left to right.
        if ((p == 0 && d > 2) || (p == 1 && first == '2' && d >= 4) || (p == 3 && d >= 6)) return false;
        break;
    case TIME_SECONDS:
        // The digit right after a colon is the tens of the minutes or seconds.
        if (p > 0 && m_text.charAt(unsigned(p - 1)) == ':' && d > 5) return false;
        break;
    case SIX_DIGITS:
        replaceAt(p, UString::fromDecimalDigit(d));
        // Moves the cursor itself instead of calling moveRight(): from 2 to 4 past the separator,
        // and from 5 back to 0.
        m_cursor = p + 1 == 3 ? 4 : (p + 1 > 5 ? 0 : p + 1);
        return true;
    case FIXED_NUMBER:
        replaceAt(p, UString::fromDecimalDigit(d));
        moveRight();
        return true;
    case IP_ADDRESS:
        break;
    default:
        return true;
    }
    if (p < m_maxLength) {
        replaceAt(p, UString::fromDecimalDigit(d));
        moveRight();
    }
    return true;
}

// Multi-tap typing: the helper gets the character now in place and the key, and returns the
// character to put there. In overwrite mode it replaces the one at the cursor; in insert mode a
// repeated key replaces it and a different key inserts a new one.
bool SVGTextEntryBox::onTextDigit(ZAZ_keypressId key) {
    TextEditHelper* helper = m_context.getTextEditHelper();
    if (helper == nullptr) return true;
    int p = m_cursor < 0 ? 0 : m_cursor;
    // Where the timer applies it is stopped before the change and started again after it, so the
    // cursor moves on after a pause since the last press and not in the middle of a letter.
    bool timer = timerApplies();
    if (!m_insertMode) {
        if (timer) stopMoveCursorTimer();
        replaceAt(p, helper->getNextDigitKeyChar(charAt(p), key));
    } else if (!m_insertPending && (key == m_lastMultiTapKey || m_lastMultiTapKey == kNoKey)) {
        // The same key again cycles through its letters at the cursor.
        if (timer) stopMoveCursorTimer();
        replaceAt(p, helper->getNextDigitKeyChar(charAt(p), key));
    } else {
        int at = p;
        if (!m_insertPending) {
            // The new letter goes behind the one just finished, while the very first goes to the
            // cursor itself. Past the end the position returns to 0.
            at = p + 1;
            if (at >= length()) at = 0;
        }
        // A full text that cannot give up a padding space takes no more letters.
        if (!insertAt(at, helper->getNextDigitKeyChar(charAt(at), key))) return true;
        if (timer) stopMoveCursorTimer();
        m_cursor = at;
        m_insertPending = false;
        m_lastMultiTapKey = key;
    }
    if (timer) setMoveCursorTimer();
    updateDisplay();
    return true;
}

bool SVGTextEntryBox::onHexadecimalDigit(int d) {
    if (m_maxLength == 0) {
        m_text.clear();
        m_cursor = 0;
        updateDisplay();
        return true;
    }
    int p = m_cursor;
    // Nothing is written when the cursor lies outside the possible length.
    if (p < 0 || p > m_maxLength) return true;
    if (d == 2 || d == 3) {
        static const char* const kCycles[2] = {"ABC2", "DEF3"};
        // Repeating the key at the same position walks through its row: 2 gives A, B, C, 2 and
        // then A again. Another key or another position starts from the first letter. The cursor
        // does not move by itself.
        if (m_hexLastDigit == d && m_hexLastPosition == p) m_hexPressCount = (m_hexPressCount + 1) % 4;
        else m_hexPressCount = 0;
        const char letter[2] = {kCycles[d - 2][m_hexPressCount], '\0'};
        replaceAt(p, UString(letter));
    } else {
        m_hexPressCount = 0;
        replaceAt(p, UString::fromDecimalDigit(d));
    }
    m_hexLastPosition = p;
    m_hexLastDigit = d;
    updateDisplay();
    return true;
}

// Tells whether the code was a deleting key, not whether something was removed: at the edge of the
// text it still returns true, so the caller does not enter the code as a character. Code 8 removes
// before the cursor and 127 at it; unlike deleteChar(), no space fills the gap.
bool SVGTextEntryBox::removeAtKeyboard(int code) {
    if (code == 8) {
        if (m_cursor > 0 && m_cursor <= length()) {
            m_text.setSubstring(unsigned(m_cursor - 1), 1, UString());
            --m_cursor;
        }
        return true;
    }
    if (code == 127) {
        if (m_cursor >= 0 && m_cursor < length()) m_text.setSubstring(unsigned(m_cursor), 1, UString());
        return true;
    }
    return false;
}

bool SVGTextEntryBox::keyboardText(int code) {
    bool timer = timerApplies();
    if (timer) stopMoveCursorTimer();
    if (!removeAtKeyboard(code)) {
        int p = m_cursor < 0 ? 0 : m_cursor;
        UString c = keyboardCharacter(code);
        bool changed = true;
        if (m_insertMode) changed = insertAt(p, c);
        else replaceAt(p, c);
        // The cursor stops at the last possible position, so in overwrite mode further characters
        // replace the last one. With length 3 it goes 0, 1, 2 and stays at 2. A refused insertion
        // does not move it.
        if (changed && m_cursor < m_maxLength - 1) ++m_cursor;
    }
    if (timer) setMoveCursorTimer();
    updateDisplay();
    return true;
}

bool SVGTextEntryBox::onKeyboardPress(ZAZ_keypressId key) {
    // Without virtual remote support the key is handed back unhandled, even by a disabled box.
    if (Profile_GetVirtualRemoteSupportEnabled() == 0) return false;
    if (m_disabled) return true;
    int code = key;
    switch (m_mode) {
    case NUMBER:
        if (!isDigitCode(code)) return true;
        if (m_cursor < m_maxLength) {
            m_text.append(UString::fromDecimalDigit(code - '0'));
            ++m_cursor;
            updateDisplay();
        } else {
            setText(UString::fromDecimalDigit(code - '0'));
            // Set after setText(), which would move the cursor back to 0 in a text of one digit.
            m_cursor = 1;
        }
        return true;
    case TEXT:
        return keyboardText(code);
    case PIN:
    case DATE:
    case TIME:
    case TIME_SECONDS:
    case SIX_DIGITS:
    case FIXED_NUMBER:
    case IP_ADDRESS:
        // Translated into the digit key so that the checks of onDigit() apply to the keyboard too;
        // other characters are swallowed.
        if (isDigitCode(code)) return onDigit(ZAZ_KEY_ZERO + (code - '0'));
        return true;
    case HEXADECIMAL:
        // Just the capital letters A to F are taken; a small letter is swallowed without a redraw.
        if (isDigitCode(code) || (code >= 'A' && code <= 'F')) {
            replaceAt(m_cursor, keyboardCharacter(code));
            if (m_cursor < m_maxLength - 1) ++m_cursor;
        } else if (!removeAtKeyboard(code)) {
            return true;
        }
        updateDisplay();
        return true;
    default:
        return false;
    }
}

bool SVGTextEntryBox::onIgnoreKeyPress(ZAZ_keypressId key) {
    if (m_upDownEnabled) {
        if (m_disabled) return true;
        TextEditHelper* helper = m_context.getTextEditHelper();
        // The cursor has to stand on an existing character, because the helper derives the next
        // one from it.
        if ((key == ZAZ_KEY_UP || key == ZAZ_KEY_DOWN) && helper != nullptr && m_cursor >= 0 && m_cursor < length()) {
            replaceAt(m_cursor, helper->getChar(charAt(m_cursor), key));
            updateDisplay();
        }
    }
    // Serves a delete key other than left or right, which handleMessage() sends to
    // onKeyLeftRight().
    if (key == m_deleteKey && m_mode == TEXT && m_deleteEnabled) deleteChar();
    // Up, down and the delete key also reach the dialog.
    return false;
}

bool SVGTextEntryBox::onMoveCursorTimer() {
    // Ends the multi-tap, then moves as the right key would, with the same skipping and wrapping.
    // If left and right are switched off, the cursor stays.
    m_lastMultiTapKey = kNoKey;
    return onKeyLeftRight(ZAZ_KEY_RIGHT);
}

void SVGTextEntryBox::setMoveCursorTimer() {
    // At most one timer runs; overwriting the handle of a running one would leave it impossible to
    // kill.
    stopMoveCursorTimer();
    m_cursorTimer = m_framework.setTimer(targetHandle(), kMoveCursorDelayMs, kMoveCursorTimerId);
}

void SVGTextEntryBox::stopMoveCursorTimer() {
    if (m_cursorTimer == nullptr) return;
    m_framework.killTimer(m_cursorTimer);
    // Cleared so that destroy() and the destructor may both call this.
    m_cursorTimer = nullptr;
}

// ---- drawing ------------------------------------------------------------------------------

void SVGTextEntryBox::drawTextEntryBox() {
    // The background fills m_textPosition, which the text drawing needs.
    renderBackground();
    updateDisplay();
}

void SVGTextEntryBox::updateDisplay() {
    renderForeground();
    updateArrows();
}

void SVGTextEntryBox::renderBackground() {
    SVGContainer* layout = currentLayout();
    // Without a layout the rectangles of the last one are kept.
    if (layout != nullptr) m_rects.clear();
    SVGArrowRow{m_leftArrow, m_leftArrowImage, m_rightArrow, m_rightArrowImage}.draw(m_context, m_background, layout, getWindowRect(), m_rects, this, m_textPosition,
                                                                                  m_alignment, m_alignmentFixed);
}

void SVGTextEntryBox::renderForeground() {
    IVRARect textRect = onScreen(m_textPosition.rect);
    if (!m_textSurface.resizeUISurface(textRect)) return;
    m_textSurface.clearUISurface();
    // -1 means no underline. The underline and the brackets of getFormattedText() exclude each
    // other through m_underlineCursor.
    m_drawnCursor = m_underlineCursor && gotFocus() ? m_cursor : -1;
    m_drawnText = getFormattedText();
    // The font is looked up anew at each drawing, so it follows a changed text height or line
    // count without a flag.
    int font = findSVGFont(m_context, textRect.height(), int(m_lineCount));
    // Our text drawing takes the width first and the height second.
    m_textSurface.drawText(m_drawnText, font, m_ellipsis, m_lineSpacing, m_textPosition.strokeColour, m_textPosition.fillColour, m_wrap, m_alignment, m_lineCount,
                           unsigned(textRect.width()), unsigned(textRect.height()), m_drawnCursor);
}

void SVGTextEntryBox::updateArrows() {
    // The arrows show just while left and right can do something: the box is visible, focused and
    // not disabled, and the cursor keys are switched on.
    bool show = isVisible() && m_leftRightEnabled && gotFocus() && !m_disabled;
    SVGArrowRow::show(m_leftArrow, show);
    SVGArrowRow::show(m_rightArrow, show);
}
