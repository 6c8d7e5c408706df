// SVGTextEntryBox: the one-line entry field of the menu dialogs. Names, PIN codes, channel
// numbers, dates, times, durations, IP addresses and hexadecimal codes are typed into it with the
// remote's digit keys (multi-tap letters through the context's text-edit helper), "left" and
// "right", "up" and "down" and, when the network virtual remote is enabled in the software
// profile, the characters of a keyboard. It draws a three-slice frame from the layout of its
// widget state ("gRowL", "gRowM", "gRowR"), the text over "textPos" with the cursor shown as
// brackets (or underlined) and two arrow images at "iconL" and "iconR" while it has the focus.
//
// Each entry mode edits a text the owner has filled in the mode's form (separators and digits)
// in place. Lengths and indexes count characters. UI thread only; the cursor timer's message
// (id 1150) arrives on the UI thread.
#ifndef SVG_WIDGETS_SRC_SVGTEXTENTRYBOX_H
#define SVG_WIDGETS_SRC_SVGTEXTENTRYBOX_H

#include "porting/system/zaz_keys.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/RectangleDescription.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"
#include "utilities/UString.h"

struct UITimerHandle;

class SVGTextEntryBox : public SVGWindow {
public:
    enum TextEntryMode {
        NUMBER = 0,          // a number typed digit by digit; a full field starts a new number
        TEXT = 1,            // letters by multi-tap
        PIN = 2,             // digits shown as "*"
        DATE = 3,            // dd/mm/yyyy: separators at 2 and 5
        TIME = 4,            // hh:mm: separator at 2
        TIME_SECONDS = 5,    // hh:mm:ss
        SIX_DIGITS = 6,      // six characters with a separator at 3
        HEXADECIMAL = 7,     // up to 16 hexadecimal digits
        FIXED_NUMBER = 8,    // a number zero-padded to the maximum length
        IP_ADDRESS = 9       // "000.000.000.000"
    };
    // The cursor timer's id, its delay, and the key id that stands for no key.
    static constexpr int kMoveCursorTimerId = 1150;
    static constexpr unsigned kMoveCursorDelayMs = 1000;
    static constexpr ZAZ_keypressId kNoKey = ZAZ_KEY_NONE;

    SVGTextEntryBox(UIFramework& framework, SVGContext& context);
    ~SVGTextEntryBox() override;

    bool handleMessage(const UIAnyMessage& message) override;
    // A change of the widget state puts the cursor back to the first character and redraws.
    void setFocus(bool focus) override;
    void setActive(bool active) override;
    // Ready to be created again; the text survives. A running cursor timer is killed.
    void destroy() override;
    // False before creation; otherwise the rectangle (on the screen) is taken and drawn.
    bool setWindowRect(const IVRARect& rect) override;
    bool setVisible(bool visible) override;

    // The rectangle is relative to the parent's client area. Again on a created box: rectangle,
    // parent, id and text are taken and nothing is drawn.
    void create(int id, int leftArrowImage, int rightArrowImage, const UString& text, const IVRARect& rect, UIWindow* parent);
    void create(int id, int leftArrowImage, int rightArrowImage, int textStringId, const IVRARect& rect, UIWindow* parent);
    void commonCreateStep(int id, const UString& text, const IVRARect& rect, UIWindow* parent);

    const UString& getText() const { return m_text; }
    // False before creation; the cursor is kept on the text (0 for an empty one).
    bool setText(const UString& text);
    // The text as shown: "*" per character of a PIN, the cursor's character in "[" and "]".
    UString getFormattedText() const;
    int getCurrentChar() const { return m_cursor; }
    void setCurrentChar(int index) { m_cursor = index; }

    // Entry modes and numbers.
    void setMaxNoOfChars(int n);
    int getMaxNoOfChars() const { return m_maxLength; }
    void setEntryMode(TextEntryMode mode);
    TextEntryMode getEntryMode() const { return m_mode; }
    // Mode 7: the text read as a hexadecimal number; otherwise the number its digits form. -1 when
    // the value does not fit an int (the text keeps its digits).
    int getNumericContents() const;
    // Nothing for v < 0 or a number longer than the maximum length; limits apply.
    void setNumericContents(int v);
    void setMaxNumericValue(int v);
    void setMinNumericValue(int v);
    int getCharNumericContent(int i) const;
    void deleteChar();
    // The IP form's groups of up to three characters between dots.
    void addChar(char c);
    void clearChar();

    // Key handlers: true when the key was used.
    bool onKeyLeftRight(ZAZ_keypressId key);
    bool onDigit(ZAZ_keypressId key);
    bool onKeyboardPress(ZAZ_keypressId key);
    bool onIgnoreKeyPress(ZAZ_keypressId key);
    bool onMoveCursorTimer();
    void setMoveCursorTimer();
    void stopMoveCursorTimer();
    bool cursorTimerRunning() const { return m_cursorTimer != nullptr; }

    // Settings.
    void setUpDownKeysEnabled(bool enabled) { m_upDownEnabled = enabled; }
    void setCursorMoveAutomatic(bool automatic) { m_cursorMovesAutomatically = automatic; }
    void setDeleteCharacter(bool enabled, ZAZ_keypressId key) {
        m_deleteEnabled = enabled;
        m_deleteKey = key;
    }
    void setWrapAroundModeEnabled(bool enabled) { m_wrapAround = enabled; }
    void setInsertModeEnabled(bool enabled) { m_insertMode = enabled; }
    void setUnderlineCursor(bool underline) { m_underlineCursor = underline; }
    void setRightLeftEnabled(bool enabled) { m_leftRightEnabled = enabled; }
    void setElipses(bool ellipsis) { m_ellipsis = ellipsis; }
    void setWrapText(bool wrap) { m_wrap = wrap; }
    void setTextAlignment(SVGSurface::TEXT_ALIGN alignment);
    SVGSurface::TEXT_ALIGN getTextAlignment() const { return m_alignment; }
    bool isCursorMoveAutomatic() const { return m_cursorVisible && m_leftRightEnabled ? m_cursorMovesAutomatically : false; }
    bool isDeleteCharacterEnabled() const { return m_mode == TEXT ? m_deleteEnabled : false; }
    bool isCursorVisible() const { return m_cursorVisible; }
    bool isRightLeftEnabled() const { return m_leftRightEnabled; }
    bool isUpDownEnabled() const { return m_upDownEnabled; }
    bool disable() {
        m_disabled = true;
        return true;
    }
    void enable() { m_disabled = false; }
    bool isDisabled() const { return m_disabled; }
    UString getPrevValue() const { return m_previousValue; }

    // Drawing.
    void drawTextEntryBox();
    void updateDisplay();
    void renderBackground();
    void renderForeground();
    void updateArrows();

    // What the last drawing used: the text rectangle ("textPos", empty when the layout has none)
    // and the cursor position handed to the text drawing (-1: no cursor mark).
    const RectangleDescription& getTextPosition() const { return m_textPosition; }
    int drawnCursorPosition() const { return m_drawnCursor; }
    const UString& drawnText() const { return m_drawnText; }
    SVGImage& leftArrow() { return m_leftArrow; }
    SVGImage& rightArrow() { return m_rightArrow; }

private:
    // Multi-tap with automatic movement: the cursor timer runs between presses.
    bool timerApplies() const { return m_cursorVisible && m_leftRightEnabled && m_cursorMovesAutomatically; }
    int length() const { return int(m_text.length()); }
    UString charAt(int i) const;
    void replaceAt(int i, const UString& c);
    // Inserts at i, keeping a full text's length by dropping its last character when that is a
    // space; false (nothing changed) when a full text ends in anything else.
    bool insertAt(int i, const UString& c);
    // After setFocus or setActive: a changed widget state puts the cursor on the first character
    // and redraws a created box.
    void afterStateChange(WIDGET_STATE before);
    // The key handled as if "right" had been pressed, through the box's own key path.
    void moveRight();
    bool digitInForm(int d);
    bool onTextDigit(ZAZ_keypressId key);
    bool onHexadecimalDigit(int d);
    bool keyboardText(int code);
    bool removeAtKeyboard(int code);
    // The IP form's group around the cursor: its first character and its length.
    void groupAroundCursor(int& start, int& count) const;

    SVGSurface m_background;
    SVGSurface m_textSurface;
    UString m_text;
    UString m_previousValue;
    int m_maxLength;
    int m_cursor;
    int m_maxValue;
    int m_minValue;
    TextEntryMode m_mode;
    bool m_cursorVisible;
    bool m_underlineCursor;
    bool m_leftRightEnabled;
    bool m_upDownEnabled;
    bool m_cursorMovesAutomatically;
    bool m_deleteEnabled;
    ZAZ_keypressId m_deleteKey;
    bool m_wrapAround;
    RectangleContainer m_rects;
    int m_leftArrowImage;
    int m_rightArrowImage;
    SVGImage m_leftArrow;
    SVGImage m_rightArrow;
    bool m_disabled;
    bool m_ellipsis;
    int m_lineSpacing;
    bool m_wrap;
    unsigned m_lineCount;
    bool m_insertPending;
    bool m_insertMode;
    ZAZ_keypressId m_lastMultiTapKey;
    RectangleDescription m_textPosition;
    SVGSurface::TEXT_ALIGN m_alignment;
    bool m_alignmentFixed;
    UITimerHandle* m_cursorTimer;
    int m_hexPressCount;
    int m_hexLastPosition;
    int m_hexLastDigit;
    int m_drawnCursor;
    UString m_drawnText;
};

#endif
