// The text entry box on a started UI thread over the 1280 x 720 OSD plane, from the fixture
// layouts (textentrybox*.svg): one table of key cases per entry mode (a fresh box per case, keys
// sent as the UI sends them, the cursor timer's message posted by the test), the shown text with
// its cursor marks and arrows, numbers with their limits, keyboard characters with the virtual
// remote setting on and off, and entry layouts without "textPos" or "iconL".
#include "profile/ProfileAccessors.h"
#include "profile/ProfileImageBuilder.h"
#include "svg_widgets_src/BasicTextEditHelper.h"
#include "svg_widgets_src/SVGTextEntryBox.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/support/AttachedSoftwareProfile.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/support/PythonPeer.h"
#include "tests/svg_widgets_src/screen/SVGScreenCanvas.h"
#include "tests/svg_widgets_src/screen/SVGWidgetsRun.h"
#include "ui_framework_src/UITimerMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

namespace svgtextentryboxtest {

using svgwidgetstest::RecordingParent;
using svgwidgetstest::WidgetsRun;
using svgwidgetstest::widgetsKey;

// Pseudo keys of the case tables: the cursor timer's message, and the focus taken and given back.
const int kEntryTimer = -1;
// Negative like kEntryTimer, so neither can be mistaken for a character code in the tables, such
// as 8, 127 or 350.
const int kEntryRefocus = -2;

// Relies on the ten digit keys having consecutive codes, so d must be 0 to 9. entryDigit(2) is the
// remote's key, not the character '2': the keyboard cases send that one and expect other results
// for it.
int entryDigit(int d) { return ZAZ_KEY_ZERO + d; }

// Copies by byte length, so what is compared is the UTF-8 bytes: one accented letter counts as two
// bytes here, while the cursor values in the tables count it as one place.
std::string entryText(const UString& s) { return std::string(s.charArray(), s.byteLength()); }

// The run with the UK multi-tap map in the standard layout, as the application uses it.
struct EntryRun {
    // Must stay above context, which is built from the addresses of its layouts, renderer and
    // images and that of helper. Members are built in this order and destroyed in reverse, so the
    // context goes before what it points to.
    WidgetsRun run;
    BasicTextEditHelper helper{false, true};
    // The third argument, where the SVGScreen fixture passes its palette model, is null here. The
    // last one, null in that fixture, is the helper that the box's multi-tap letters need.
    SVGContext context{&run.layouts, &run.renderer, nullptr, &run.images, nullptr, &helper};
};

// One row of a mode's table. The rows are filled by position, so a new field belongs at the end,
// or every table changes its meaning. Text, cursor and handled flag are compared once, after the
// last key, so a step in the middle needs a row of its own.
struct EntryCase {
    const char* what;
    // Given to the box before the mode. DATE, TIME and the other modes with a forced length
    // override it, which is why their rows can pass 0; for HEXADECIMAL it still decides whether
    // left and right work.
    int maxLength;
    const char* text;
    // Counted from 0 with the separators included: in "01/01/2000" the month starts at 3 and the
    // year at 6.
    int cursor;
    std::vector<int> keys;
    const char* expected;
    int expectedCursor;
    // What the last key returned. False means that the key is left to the dialog, even where the
    // box has changed its text, as with up and down in TEXT mode.
    bool lastHandled;
    // May be null. It runs after the mode is set and before the box is created.
    std::function<void(SVGTextEntryBox&)> setup;
};

// One box per case: the maximum length, then the mode, then the case's own settings; created
// with the text, focused, the cursor placed; then the keys.
bool entryPress(SVGTextEntryBox& box, int key) {
    // The message is built with the box's own handle and timer id and given to it directly, so a
    // row gets the effect of the timer without any waiting.
    if (key == kEntryTimer) {
        UITimerMessage timer(box.targetHandle(), SVGTextEntryBox::kMoveCursorTimerId, nullptr);
        return box.handleMessage(timer);
    }
    // Losing and regaining the focus puts the cursor back to 0 and makes a PIN start afresh. The
    // true returned here is not the box's answer, so a row that ends with this key proves nothing
    // with its handled flag.
    if (key == kEntryRefocus) {
        box.setFocus(false);
        box.setFocus(true);
        return true;
    }
    return widgetsKey(box, key);
}

// Each call starts a run of its own, so two tables in one test share no layouts or boxes. A failed
// ASSERT leaves this function but not the test that called it: a second table in the same test
// still runs.
void entryRunCases(SVGTextEntryBox::TextEntryMode mode, const std::vector<EntryCase>& cases) {
    EntryRun e;
    ASSERT_TRUE(e.run.started);
    ASSERT_TRUE(e.run.layouts.complete());
    e.run.onUI([&] {
        for (const EntryCase& c : cases) {
            SVGTextEntryBox box(e.run.ui(), e.context);
            // The length has to come before the mode: modes with a fixed length replace it, and
            // TEXT and HEXADECIMAL look at it to decide on left and right. With a length of 1
            // those keys stay off.
            box.setMaxNoOfChars(c.maxLength);
            box.setEntryMode(mode);
            // Setting the TEXT mode clears automatic cursor movement and the delete key, so a
            // setup that ran any earlier would be lost and its rows would test the defaults.
            if (c.setup) c.setup(box);
            box.create(1, 0, 1, UString(c.text), IVRARect(100, 100, 260, 140), nullptr);
            box.setFocus(true);
            // After the focus, because a focus change puts the cursor back to 0.
            box.setCurrentChar(c.cursor);
            bool handled = true;
            // Each result overwrites the one before. A row without keys would keep the initial
            // true.
            for (int key : c.keys) handled = entryPress(box, key);
            EXPECT_EQ(std::string(c.expected), entryText(box.getText())) << c.what;
            EXPECT_EQ(c.expectedCursor, box.getCurrentChar()) << c.what;
            EXPECT_EQ(c.lastHandled, handled) << c.what;
            // Destroyed here, on the UI thread, so that a timer the box has started does not
            // outlive its row.
            box.destroy();
        }
    });
}

// NUMBER builds its text by appending. With a length of 2, the digits 1, 2, 3 give "1", "12" and
// then "3", since a full field starts again. The cursor reads 1 after one digit but 3 after two,
// so it is not simply the length of the text.
TEST(SVGTextEntryModes, NumberTypedDigitByDigit) {
    // Without this setting NUMBER still takes left and right but changes nothing. With it they
    // count: "12" becomes "13" or "11".
    auto leftRight = [](SVGTextEntryBox& b) { b.setRightLeftEnabled(true); };
    // The limit applies while typing: 6 is kept, then 67 is above 50 and the text becomes "50".
    auto atMost50 = [](SVGTextEntryBox& b) { b.setMaxNumericValue(50); };
    entryRunCases(SVGTextEntryBox::NUMBER, {
        {"first digit", 2, "", 0, {entryDigit(1)}, "1", 1, true, nullptr},
        {"second digit", 2, "", 0, {entryDigit(1), entryDigit(2)}, "12", 3, true, nullptr},
        {"a full field restarts", 2, "", 0, {entryDigit(1), entryDigit(2), entryDigit(3)}, "3", 1, true, nullptr},
        {"a zero is replaced", 3, "0", 0, {entryDigit(7)}, "7", 1, true, nullptr},
        {"no maximum length: nothing kept", 0, "12", 0, {entryDigit(7)}, "", 0, true, nullptr},
        {"the maximum value applies", 2, "", 0, {entryDigit(6), entryDigit(7)}, "50", 3, true, atMost50},
        {"left and right off by default", 3, "12", 0, {ZAZ_KEY_RIGHT}, "12", 0, true, nullptr},
        {"right one higher", 3, "12", 0, {ZAZ_KEY_RIGHT}, "13", 3, true, leftRight},
        {"left one lower", 3, "12", 0, {ZAZ_KEY_LEFT}, "11", 3, true, leftRight},
        {"up is not the number's", 3, "12", 0, {ZAZ_KEY_UP}, "12", 0, false, nullptr},
    });
}

// A letter stays under the cursor while it is composed, so pressing 2 twice gives "A" and then
// "B", both at 0. The cursor does not leave the text either (right at 1 of "ab" stays at 1), so
// the timer rows start with two spaces to give it a place to go.
TEST(SVGTextEntryModes, TextWithMultiTapLetters) {
    auto automatic = [](SVGTextEntryBox& b) { b.setCursorMoveAutomatic(true); };
    // Inserting uses up the spaces at the end of a text of full length: "xy  " becomes "Axy " and
    // then "ADxy". After that there is no space left, and a further key is taken without any
    // effect.
    auto insert = [](SVGTextEntryBox& b) { b.setInsertModeEnabled(true); };
    // Turns left into a delete key that keeps the length of the text: "abc" with the cursor at 2
    // loses its b and is filled with a space, "ac ". The keyboard's backspace shortens the text
    // instead.
    auto deleting = [](SVGTextEntryBox& b) { b.setDeleteCharacter(true, ZAZ_KEY_LEFT); };
    // Left and right then go round within the text, from the last character to the first and back,
    // and not up to the maximum length.
    auto wrapping = [](SVGTextEntryBox& b) { b.setWrapAroundModeEnabled(true); };
    entryRunCases(SVGTextEntryBox::TEXT, {
        {"2 once: its first letter", 8, "", 0, {entryDigit(2)}, "A", 0, true, nullptr},
        {"2 twice: its second letter", 8, "", 0, {entryDigit(2), entryDigit(2)}, "B", 0, true, nullptr},
        {"2 twice, automatic: second letter, cursor stays", 8, "", 0, {entryDigit(2), entryDigit(2)}, "B", 0, true, automatic},
        {"the timer moves the cursor on", 8, "  ", 0, {entryDigit(2), entryDigit(2), kEntryTimer}, "B ", 1, true, automatic},
        {"after the timer a new letter", 8, "  ", 0, {entryDigit(2), kEntryTimer, entryDigit(3)}, "AD", 1, true, automatic},
        {"7 four times", 8, "x", 0, {entryDigit(7), entryDigit(7), entryDigit(7), entryDigit(7)}, "S", 0, true, nullptr},
        {"up: the next character, still the dialog's", 8, "B", 0, {ZAZ_KEY_UP}, "C", 0, false, nullptr},
        {"down: the previous character", 8, "B", 0, {ZAZ_KEY_DOWN}, "A", 0, false, nullptr},
        {"right stops at the end", 8, "ab", 1, {ZAZ_KEY_RIGHT}, "ab", 1, true, nullptr},
        {"right wraps round", 8, "ab", 1, {ZAZ_KEY_RIGHT}, "ab", 0, true, wrapping},
        {"left stops at the start", 8, "ab", 0, {ZAZ_KEY_LEFT}, "ab", 0, true, nullptr},
        {"left wraps round", 8, "ab", 0, {ZAZ_KEY_LEFT}, "ab", 1, true, wrapping},
        {"one character: no left and right", 1, "ab", 0, {ZAZ_KEY_RIGHT}, "ab", 0, true, nullptr},
        {"left deletes before the cursor", 8, "abc", 2, {ZAZ_KEY_LEFT}, "ac ", 1, true, deleting},
        {"left at the start blanks the last", 8, "abc", 0, {ZAZ_KEY_LEFT}, "ab ", 2, true, deleting},
        // Insert mode: the first press inserts; the same key cycles; another key inserts after.
        {"insert: first press", 4, "xy  ", 0, {entryDigit(2)}, "Axy ", 0, true, insert},
        {"insert: same key cycles", 4, "xy  ", 0, {entryDigit(2), entryDigit(2)}, "Bxy ", 0, true, insert},
        {"insert: another key inserts after", 4, "xy  ", 0, {entryDigit(2), entryDigit(3)}, "ADxy", 1, true, insert},
        // The padding is used up: a full text ending in a letter takes no more and loses nothing.
        {"insert: a full text keeps its last letter", 4, "xy  ", 0, {entryDigit(2), entryDigit(3), entryDigit(4)}, "ADxy", 1, true, insert},
        {"insert: room left, nothing dropped", 8, "xy", 0, {entryDigit(2)}, "Axy", 0, true, insert},
        {"digits of a disabled box are taken", 8, "ab", 0, {entryDigit(2)}, "ab", 0, true, [](SVGTextEntryBox& b) { b.disable(); }},
    });
}

// The text holds the real digits; the stars exist in the drawing alone and are checked in
// CursorMarksStarsAndArrows. The cursor ends at 4, behind the last digit, and does not go round as
// in DATE. That is how a fifth digit finds no place, while the first one after creation or a focus
// change clears the old PIN.
TEST(SVGTextEntryModes, PinShownAsStars) {
    entryRunCases(SVGTextEntryBox::PIN, {
        {"four digits", 4, "", 0, {entryDigit(1), entryDigit(2), entryDigit(3), entryDigit(4)}, "1234", 4, true, nullptr},
        {"a fifth is not kept", 4, "", 0, {entryDigit(1), entryDigit(2), entryDigit(3), entryDigit(4), entryDigit(5)}, "1234", 4, true, nullptr},
        {"the first digit replaces an old PIN", 4, "9999", 0, {entryDigit(5)}, "5", 1, true, nullptr},
        {"after a focus change a new PIN", 4, "", 0, {entryDigit(1), entryDigit(2), kEntryRefocus, entryDigit(9)}, "9", 1, true, nullptr},
        {"left and right are not the PIN's", 4, "12", 1, {ZAZ_KEY_LEFT}, "12", 1, true, nullptr},
    });
}

// Places 0 and 1 are the day, 3 and 4 the month, 6 to 9 the year. A refused digit leaves text and
// cursor alone but still counts as handled. A tens digit is taken where it can be valid, and the
// units are set to 0 if they no longer fit: 3 on "09" would give 39, so it gives 30, while on "01"
// it gives 31. In the same way 1 on month "05" gives 10.
TEST(SVGTextEntryModes, DateDigitsAndTheirLimits) {
    // The length of 0 in these rows has no effect, as the mode forces 10. In the whole date the
    // text goes from "01/01/2000" to "21", "25", then month "11", "12", then year "2000", "2000",
    // "2020", "2024". The cursor skips 2 and 5 and returns to 0 after the last digit.
    entryRunCases(SVGTextEntryBox::DATE, {
        {"4 at the start refused", 0, "01/01/2000", 0, {entryDigit(4)}, "01/01/2000", 0, true, nullptr},
        {"3 at the start turns a 9 into 0", 0, "09/01/2000", 0, {entryDigit(3)}, "30/01/2000", 1, true, nullptr},
        {"3 at the start keeps a 1", 0, "01/01/2000", 0, {entryDigit(3)}, "31/01/2000", 1, true, nullptr},
        {"after 3 a 2 is refused", 0, "30/01/2000", 1, {entryDigit(2)}, "30/01/2000", 1, true, nullptr},
        {"after 3 a 1 is taken, past the separator", 0, "30/01/2000", 1, {entryDigit(1)}, "31/01/2000", 3, true, nullptr},
        {"month tens above 1 refused", 0, "01/01/2000", 3, {entryDigit(2)}, "01/01/2000", 3, true, nullptr},
        {"month 1 turns a 5 into 0", 0, "01/05/2000", 3, {entryDigit(1)}, "01/10/2000", 4, true, nullptr},
        {"month 13 refused", 0, "01/10/2000", 4, {entryDigit(3)}, "01/10/2000", 4, true, nullptr},
        {"a year starts with 2", 0, "01/01/2000", 6, {entryDigit(1)}, "01/01/2000", 6, true, nullptr},
        {"then 0", 0, "01/01/2000", 7, {entryDigit(1)}, "01/01/2000", 7, true, nullptr},
        {"a whole date", 0, "01/01/2000", 0,
         {entryDigit(2), entryDigit(5), entryDigit(1), entryDigit(2), entryDigit(2), entryDigit(0), entryDigit(2), entryDigit(4)}, "25/12/2024", 0, true, nullptr},
        {"left over the separator", 0, "01/01/2000", 3, {ZAZ_KEY_LEFT}, "01/01/2000", 1, true, nullptr},
        {"left at the start goes to the end", 0, "01/01/2000", 0, {ZAZ_KEY_LEFT}, "01/01/2000", 9, true, nullptr},
        {"up is the dialog's", 0, "01/01/2000", 0, {ZAZ_KEY_UP}, "01/01/2000", 0, false, nullptr},
    });
}

// Places 0 and 1 are the hour, 3 and 4 the minutes. The limit on the second digit depends on the
// first: after 2 a 4 would make 24 and is refused, a 3 makes 23 and the cursor goes over the colon
// to 3.
TEST(SVGTextEntryModes, TimeOfDay) {
    entryRunCases(SVGTextEntryBox::TIME, {
        {"3 at the start refused", 0, "00:00", 0, {entryDigit(3)}, "00:00", 0, true, nullptr},
        {"after 2 a 4 is refused", 0, "00:00", 0, {entryDigit(2), entryDigit(4)}, "20:00", 1, true, nullptr},
        {"after 2 a 3 is taken, past the separator", 0, "00:00", 0, {entryDigit(2), entryDigit(3)}, "23:00", 3, true, nullptr},
        {"minutes tens 6 refused", 0, "00:00", 3, {entryDigit(6)}, "00:00", 3, true, nullptr},
        {"minutes tens 5 taken", 0, "00:00", 3, {entryDigit(5)}, "00:50", 4, true, nullptr},
        {"a whole time wraps to the start", 0, "00:00", 0, {entryDigit(1), entryDigit(2), entryDigit(3), entryDigit(4)}, "12:34", 0, true, nullptr},
        {"left over the separator", 0, "12:34", 3, {ZAZ_KEY_LEFT}, "12:34", 1, true, nullptr},
    });
}

// A duration and not a time of day, so the first digit has no limit and "90:00:00" is possible.
// The digits straight after a separator, at 3 and 6, go up to 5 because they are tens of minutes
// and of seconds.
TEST(SVGTextEntryModes, TimeWithSeconds) {
    entryRunCases(SVGTextEntryBox::TIME_SECONDS, {
        {"after a separator 6 is refused", 0, "00:00:00", 3, {entryDigit(6)}, "00:00:00", 3, true, nullptr},
        {"after a separator 5 is taken", 0, "00:00:00", 6, {entryDigit(5)}, "00:00:50", 7, true, nullptr},
        {"no test at the start", 0, "00:00:00", 0, {entryDigit(9)}, "90:00:00", 1, true, nullptr},
        {"right over the separator", 0, "00:00:00", 4, {ZAZ_KEY_RIGHT}, "00:00:00", 6, true, nullptr},
        {"left over the separator", 0, "00:00:00", 6, {ZAZ_KEY_LEFT}, "00:00:00", 4, true, nullptr},
        {"a whole duration", 0, "00:00:00", 0, {entryDigit(0), entryDigit(1), entryDigit(2), entryDigit(3), entryDigit(4), entryDigit(5)}, "01:23:45", 0, true, nullptr},
    });
}

// Key 2 runs through A, B, C, 2 and back to A; key 3 starts at D. The digit keys leave the cursor
// where it is, so only right and left change the place. A cycle ends with another key or another
// place: 2, 7, 2 writes "A000", "7000" and "A000" again, not "B000".
TEST(SVGTextEntryModes, HexadecimalLettersOnTwoAndThree) {
    entryRunCases(SVGTextEntryBox::HEXADECIMAL, {
        {"2 once", 4, "0000", 0, {entryDigit(2)}, "A000", 0, true, nullptr},
        {"2 twice", 4, "0000", 0, {entryDigit(2), entryDigit(2)}, "B000", 0, true, nullptr},
        {"2 three times", 4, "0000", 0, {entryDigit(2), entryDigit(2), entryDigit(2)}, "C000", 0, true, nullptr},
        {"2 four times", 4, "0000", 0, {entryDigit(2), entryDigit(2), entryDigit(2), entryDigit(2)}, "2000", 0, true, nullptr},
        {"2 five times", 4, "0000", 0, {entryDigit(2), entryDigit(2), entryDigit(2), entryDigit(2), entryDigit(2)}, "A000", 0, true, nullptr},
        {"3 cycles D E F", 4, "0000", 0, {entryDigit(3), entryDigit(3), entryDigit(3)}, "F000", 0, true, nullptr},
        {"3 after 2 starts at D", 4, "0000", 0, {entryDigit(2), entryDigit(3)}, "D000", 0, true, nullptr},
        {"2 at another place starts at A", 4, "0000", 0, {entryDigit(2), ZAZ_KEY_RIGHT, entryDigit(2)}, "AA00", 1, true, nullptr},
        {"another digit writes itself", 4, "0000", 0, {entryDigit(2), entryDigit(7), entryDigit(2)}, "A000", 0, true, nullptr},
        {"right wraps at the end", 4, "0000", 3, {ZAZ_KEY_RIGHT}, "0000", 0, true, nullptr},
        {"left wraps at the start", 4, "0000", 0, {ZAZ_KEY_LEFT}, "0000", 3, true, nullptr},
        // Left and right follow the maximum length before the mode was set.
        {"one character before: no left and right", 1, "0000", 0, {ZAZ_KEY_RIGHT}, "0000", 0, true, nullptr},
    });
}

// The dots are at 3, 7 and 11 and the last digit at 14. A digit written at 2 therefore leaves the
// cursor at 4, and left from 4 goes to 2.
TEST(SVGTextEntryModes, IpAddress) {
    entryRunCases(SVGTextEntryBox::IP_ADDRESS, {
        {"a digit, then over the dot", 0, "192.168.001.001", 2, {entryDigit(5)}, "195.168.001.001", 4, true, nullptr},
        {"a whole group", 0, "000.000.000.000", 0, {entryDigit(1), entryDigit(0), entryDigit(2)}, "102.000.000.000", 4, true, nullptr},
        {"right at the end wraps", 0, "000.000.000.000", 14, {ZAZ_KEY_RIGHT}, "000.000.000.000", 0, true, nullptr},
        {"left over the dot", 0, "000.000.000.000", 4, {ZAZ_KEY_LEFT}, "000.000.000.000", 2, true, nullptr},
        {"left at the start wraps", 0, "000.000.000.000", 0, {ZAZ_KEY_LEFT}, "000.000.000.000", 14, true, nullptr},
    });
}

// The six places of "000-00" include the separator at 3, so there are five digits to type. Writing
// at 2 moves on to 4, and writing at 5, the last place, goes back to 0.
TEST(SVGTextEntryModes, SixCharactersAndFixedWidth) {
    entryRunCases(SVGTextEntryBox::SIX_DIGITS, {
        {"over the separator", 0, "000-00", 2, {entryDigit(4)}, "004-00", 4, true, nullptr},
        {"after the last back to the start", 0, "000-00", 5, {entryDigit(4)}, "000-04", 0, true, nullptr},
    });
    auto movable = [](SVGTextEntryBox& b) { b.setRightLeftEnabled(true); };
    // Unlike NUMBER, a digit here replaces the one under the cursor and the length stays: 5 at
    // place 1 of "0007" gives "0507" with the cursor at 2.
    entryRunCases(SVGTextEntryBox::FIXED_NUMBER, {
        {"a digit replaces and moves on", 4, "0007", 1, {entryDigit(5)}, "0507", 2, true, movable},
        {"right at the end wraps", 4, "0007", 3, {ZAZ_KEY_RIGHT}, "0007", 0, true, movable},
    });
}

// The mode table: what each mode sets.
TEST(SVGTextEntryModes, WhatEachModeSets) {
    EntryRun e;
    ASSERT_TRUE(e.run.started);
    // The flags and the length a box reports straight after its mode is set. TEXT and HEXADECIMAL
    // appear twice, because a length of 1 before the mode keeps left and right off.
    struct ModeCase {
        SVGTextEntryBox::TextEntryMode mode;
        int maxBefore;
        bool cursor, leftRight, upDown;
        int maxAfter;
    } modes[] = {
        {SVGTextEntryBox::NUMBER, 3, false, false, false, 3},      {SVGTextEntryBox::TEXT, 3, true, true, true, 3},
        {SVGTextEntryBox::TEXT, 1, true, false, true, 1},          {SVGTextEntryBox::PIN, 4, false, false, false, 4},
        {SVGTextEntryBox::DATE, 3, true, true, false, 10},         {SVGTextEntryBox::TIME, 3, true, true, false, 5},
        {SVGTextEntryBox::TIME_SECONDS, 3, true, true, false, 8},  {SVGTextEntryBox::SIX_DIGITS, 3, true, true, false, 3},
        {SVGTextEntryBox::HEXADECIMAL, 1, true, false, false, 16}, {SVGTextEntryBox::HEXADECIMAL, 4, true, true, false, 16},
        {SVGTextEntryBox::FIXED_NUMBER, 3, true, true, true, 3},   {SVGTextEntryBox::IP_ADDRESS, 3, true, true, false, 15},
    };
    e.run.onUI([&] {
        for (const ModeCase& m : modes) {
            SVGTextEntryBox box(e.run.ui(), e.context);
            box.setMaxNoOfChars(m.maxBefore);
            box.setEntryMode(m.mode);
            EXPECT_EQ(m.cursor, box.isCursorVisible()) << m.mode;
            EXPECT_EQ(m.leftRight, box.isRightLeftEnabled()) << m.mode;
            EXPECT_EQ(m.upDown, box.isUpDownEnabled()) << m.mode;
            EXPECT_EQ(m.maxAfter, box.getMaxNoOfChars()) << m.mode;
            // Asks for a length no mode forces, to tell the modes that hold on to theirs from
            // those that only start with one. HEXADECIMAL starts with 16 but then accepts 30;
            // SIX_DIGITS keeps the 3 it had when the mode is set, but turns a later length into 6.
            box.setMaxNoOfChars(30);
            // Indexed by the numeric value of the mode, so the order has to follow the enum: a
            // mode added in the middle shifts the entries after it.
            int forced[10] = {30, 30, 30, 10, 5, 8, 6, 30, 30, 15};
            EXPECT_EQ(forced[m.mode], box.getMaxNoOfChars()) << m.mode << " forces its length";
        }
        // A new box, as those in the loop already have a mode. Both settings are made before TEXT
        // to show that the change of mode clears them.
        SVGTextEntryBox box(e.run.ui(), e.context);
        box.setCursorMoveAutomatic(true);
        box.setDeleteCharacter(true, ZAZ_KEY_LEFT);
        EXPECT_TRUE(box.isDeleteCharacterEnabled());
        box.setEntryMode(SVGTextEntryBox::TEXT);
        EXPECT_FALSE(box.isCursorMoveAutomatic()) << "text mode clears automatic movement";
        EXPECT_FALSE(box.isDeleteCharacterEnabled()) << "and delete";
        // Switched on again, now within TEXT, so that the change to DATE has something to clear.
        box.setDeleteCharacter(true, ZAZ_KEY_LEFT);
        box.setEntryMode(SVGTextEntryBox::DATE);
        EXPECT_FALSE(box.isDeleteCharacterEnabled()) << "delete is text mode's only";
        // No address has been entered in this box, so this is the value it starts with.
        EXPECT_EQ(UString("000.000.000.000"), box.getPrevValue());
    });
}

TEST(SVGTextEntryNumbers, ContentsLimitsAndHexadecimalBeyondAnInt) {
    EntryRun e;
    ASSERT_TRUE(e.run.started);
    e.run.onUI([&] {
        SVGTextEntryBox box(e.run.ui(), e.context);
        box.setMaxNoOfChars(5);
        box.setEntryMode(SVGTextEntryBox::TIME);
        box.create(1, 0, 1, UString("12:34"), IVRARect(100, 100, 260, 140), nullptr);
        // The digits are weighed from the right, 4 + 30 + 200 + 1000, and the colon takes no
        // decimal place.
        EXPECT_EQ(1234, box.getNumericContents()) << "the digits read from the right, the separator skipped";
        EXPECT_EQ(3, box.getCharNumericContent(3));
        // The 0 for a separator is the same as for the digit 0, so a caller can't tell the two
        // apart by this result.
        EXPECT_EQ(0, box.getCharNumericContent(2)) << "no digit";

        // The mode comes first here because the length of 5 forced by TIME is still in place.
        // FIXED_NUMBER accepts the 4 that follows, and the zero-padding goes by it.
        box.setEntryMode(SVGTextEntryBox::FIXED_NUMBER);
        box.setMaxNoOfChars(4);
        box.setNumericContents(7);
        EXPECT_EQ(UString("0007"), box.getText()) << "zero-padded";
        EXPECT_EQ(5, box.getCurrentChar()) << "past the end";
        // The field still holds 7 from before, so an unchanged "0007" shows that this value and
        // the too long one below are dropped, not cut to fit.
        box.setNumericContents(-3);
        EXPECT_EQ(UString("0007"), box.getText()) << "negative: nothing";
        box.setNumericContents(12345);
        EXPECT_EQ(UString("0007"), box.getText()) << "longer than the field: nothing";
        box.setMaxNumericValue(5);
        EXPECT_EQ(UString("0005"), box.getText()) << "a new maximum applies to the number";
        // A limit of -1 switches it off. The maximum of 5 has to go first, as it would contradict
        // the minimum of 20.
        box.setMaxNumericValue(-1);
        box.setMinNumericValue(20);
        EXPECT_EQ(UString("0020"), box.getText()) << "and a new minimum";

        box.setEntryMode(SVGTextEntryBox::HEXADECIMAL);
        // Takes the minimum of 20 away, so that the hexadecimal values below are tested without a
        // lower limit.
        box.setMinNumericValue(-1);
        // HEXADECIMAL has set the length to 16. With 4 the value 255 is padded to four places,
        // "00FF".
        box.setMaxNoOfChars(4);
        box.setNumericContents(255);
        EXPECT_EQ(UString("00FF"), box.getText());
        EXPECT_EQ(255, box.getNumericContents());
        box.setMaxNoOfChars(16);
        ASSERT_TRUE(box.setText(UString("FFFFFFFFFFFFFFFF")));
        EXPECT_EQ(-1, box.getNumericContents()) << "sixteen digits do not fit an int: no number, never a wrapped one";
        // With no number to compare, the limit can't apply. If the overflow gave a wrapped or cut
        // value, this call could overwrite all sixteen digits with "64" and its padding.
        box.setMaxNumericValue(100);
        EXPECT_EQ(UString("FFFFFFFFFFFFFFFF"), box.getText()) << "the text keeps its digits";
        // Hexadecimal 80000000 is 2147483648, one more than an int holds. The leading zeros show
        // that the value counts and not the number of digits.
        ASSERT_TRUE(box.setText(UString("0000000080000000")));
        EXPECT_EQ(-1, box.getNumericContents()) << "just past the largest int";
        // The maximum of 100 is still set, yet the far larger number stays: setText does not apply
        // the limits, while setMaxNumericValue applies them to the text already there.
        ASSERT_TRUE(box.setText(UString("000000007FFFFFFF")));
        EXPECT_EQ(2147483647, box.getNumericContents()) << "the largest int";

        box.setEntryMode(SVGTextEntryBox::IP_ADDRESS);
        ASSERT_TRUE(box.setText(UString("192.168.001.001")));
        EXPECT_EQ(-1, box.getNumericContents()) << "twelve digits are no int either";
        box.destroy();
    });
}

TEST(SVGTextEntryNumbers, DotSeparatedGroups) {
    EntryRun e;
    ASSERT_TRUE(e.run.started);
    e.run.onUI([&] {
        SVGTextEntryBox box(e.run.ui(), e.context);
        box.setEntryMode(SVGTextEntryBox::IP_ADDRESS);
        // The groups have one, two and three characters and are not padded to three, so each
        // length that addChar and clearChar treat differently is at hand.
        box.create(1, 0, 1, UString("1.23.456"), IVRARect(100, 100, 260, 140), nullptr);
        box.setCurrentChar(0);
        box.addChar('7');
        EXPECT_EQ(UString("71.23.456"), box.getText()) << "a group of one takes a character";
        // Place 6 of "71.23.456" is the 4, the first character of the full group.
        box.setCurrentChar(6);
        box.addChar('8');
        EXPECT_EQ(UString("71.23.456"), box.getText()) << "a group of three takes none";
        // Place 3 is the 2 of "23". Once it is gone the cursor is on the 3, now a group of its
        // own, so the next clearChar writes a 0 there and keeps the group from becoming empty.
        box.setCurrentChar(3);
        box.clearChar();
        EXPECT_EQ(UString("71.3.456"), box.getText()) << "a group of two loses the character";
        EXPECT_EQ(3, box.getCurrentChar());
        box.clearChar();
        EXPECT_EQ(UString("71.0.456"), box.getText()) << "a group of one keeps a 0";
        // Place 1 is the 1 of "71". Removing it would leave the cursor on the dot, so it steps
        // back to 0.
        box.setCurrentChar(1);
        box.clearChar();
        EXPECT_EQ(UString("7.0.456"), box.getText());
        EXPECT_EQ(0, box.getCurrentChar()) << "off the dot";
        box.destroy();
    });
}

// What the box shows: the cursor as brackets or underlined, a PIN as stars, the arrows with the
// focus, nothing of either when disabled.
TEST(SVGTextEntryDrawing, CursorMarksStarsAndArrows) {
    EntryRun e;
    ASSERT_TRUE(e.run.started);
    e.run.onUI([&] {
        RecordingParent parent(e.run.ui());
        parent.make(IVRARect(0, 0, 720, 576));
        SVGTextEntryBox box(e.run.ui(), e.context);
        box.setMaxNoOfChars(8);
        // Before create both setters return false, so a caller has to pass the text and rectangle
        // to create or set them afterwards.
        EXPECT_FALSE(box.setText(UString("early"))) << "not created";
        EXPECT_FALSE(box.setWindowRect(IVRARect(0, 0, 10, 10)));
        box.create(5, 0, 1, UString("ab"), IVRARect(10, 10, 170, 50), &parent);
        EXPECT_EQ(IVRARect(10, 10, 170, 50), box.getWindowRect());
        EXPECT_EQ(std::string("textPos"), entryText(box.getTextPosition().name));
        EXPECT_EQ(SVGSurface::MIDDLE_LEFT, box.getTextAlignment()) << "the marker in the left cap";
        EXPECT_FALSE(box.leftArrow().isVisible()) << "no focus: no arrows";
        EXPECT_EQ(UString("ab"), box.drawnText());
        box.setFocus(true);
        EXPECT_EQ(0, box.getCurrentChar());
        EXPECT_TRUE(box.leftArrow().isVisible()) << "the focus shows the arrows";
        EXPECT_TRUE(box.rightArrow().isVisible());
        // The arrow's place is iconL's place in the layout plus the corner of the box: (7, 12) and
        // (10, 10) give (17, 22).
        EXPECT_EQ(IVRAPoint(17, 22), box.leftArrow().getWindowRect().topLeft()) << "at iconL";
        EXPECT_TRUE(widgetsKey(box, ZAZ_KEY_RIGHT));
        EXPECT_EQ(UString("a[b]"), box.drawnText());
        // The cursor is shown in one of two ways. With brackets it is part of the drawn text and
        // this position is -1; underlined, the text stays plain and the position is passed on.
        EXPECT_EQ(-1, box.drawnCursorPosition());
        box.setUnderlineCursor(true);
        // The drawn text is read after a redraw here. The focus changes below are checked without
        // this call, so they redraw by themselves.
        box.updateDisplay();
        EXPECT_EQ(UString("ab"), box.drawnText()) << "underlined: no brackets";
        EXPECT_EQ(1, box.drawnCursorPosition()) << "the cursor goes to the text drawing";
        box.setUnderlineCursor(false);
        box.setFocus(false);
        EXPECT_EQ(UString("ab"), box.drawnText()) << "without the focus the letters alone";
        EXPECT_EQ(0, box.getCurrentChar()) << "a focus change puts the cursor back";
        box.setFocus(true);
        box.disable();
        box.updateDisplay();
        EXPECT_EQ(UString("ab"), box.drawnText()) << "disabled: no brackets";
        EXPECT_FALSE(box.leftArrow().isVisible()) << "disabled: no arrows";
        // A disabled box keeps the key from the dialog although it does nothing with it.
        EXPECT_TRUE(widgetsKey(box, ZAZ_KEY_RIGHT)) << "disabled: taken";
        EXPECT_EQ(0, box.getCurrentChar()) << "and nothing changed";
        // Enabled again while it still has the focus, so that the arrows below disappear because
        // the box is hidden and for no other reason.
        box.enable();
        box.setVisible(false);
        EXPECT_FALSE(box.rightArrow().isVisible()) << "hidden: no arrows";
        box.setVisible(true);
        EXPECT_TRUE(box.rightArrow().isVisible());
        // Becoming inactive does not take the focus away: the state combines both.
        box.setActive(false);
        EXPECT_EQ(SVGWindow::INACTIVE_FOCUSED, box.getState());

        box.setEntryMode(SVGTextEntryBox::PIN);
        ASSERT_TRUE(box.setText(UString("1234")));
        EXPECT_EQ(UString("****"), box.drawnText()) << "four stars, no cursor marks";
        EXPECT_FALSE(box.leftArrow().isVisible()) << "PIN: no left and right";
        EXPECT_TRUE(box.setWindowRect(IVRARect(20, 20, 260, 60)));
        // Called without a destroy in between. The text is compared through getText, which gives a
        // PIN's digits and not its stars.
        box.create(6, 0, 1, UString("56"), IVRARect(0, 0, 100, 40), &parent);
        EXPECT_EQ(UString("56"), box.getText()) << "again on a created box: the text is taken";
        parent.destroy();
    });
}

// The timer the box starts while a letter is composed, and its end with the next press and with
// destroy.
TEST(SVGTextEntryTimer, ComposingALetterRunsTheCursorTimer) {
    EntryRun e;
    ASSERT_TRUE(e.run.started);
    e.run.onUI([&] {
        SVGTextEntryBox box(e.run.ui(), e.context);
        box.setMaxNoOfChars(8);
        box.setEntryMode(SVGTextEntryBox::TEXT);
        // Has to follow setEntryMode, as the TEXT mode switches automatic movement off. Without it
        // no timer would move the cursor on.
        box.setCursorMoveAutomatic(true);
        box.create(1, 0, 1, UString("  "), IVRARect(100, 100, 260, 140), nullptr);
        box.setFocus(true);
        EXPECT_TRUE(box.isCursorMoveAutomatic());
        EXPECT_FALSE(box.cursorTimerRunning());
        EXPECT_TRUE(widgetsKey(box, entryDigit(2)));
        EXPECT_TRUE(box.cursorTimerRunning()) << "a letter is being composed";
        // Stopped by hand so that the next press is seen to start the timer anew, not just to
        // leave the old one running.
        box.stopMoveCursorTimer();
        EXPECT_FALSE(box.cursorTimerRunning());
        EXPECT_TRUE(widgetsKey(box, entryDigit(2)));
        EXPECT_TRUE(box.cursorTimerRunning());
        box.destroy();
        EXPECT_FALSE(box.cursorTimerRunning()) << "destroy kills it";
    });
    // The framework's own timer, on the held UI timer clock: once its time has passed the cursor
    // has moved on and the next press starts a new letter there.
    HeldTimerClock timers;
    // Declared outside the lambdas because it has to live through several onUI calls, with the
    // clock advanced from the test's thread in between.
    SVGTextEntryBox box(e.run.ui(), e.context);
    e.run.onUI([&] {
        box.setMaxNoOfChars(8);
        box.setEntryMode(SVGTextEntryBox::TEXT);
        box.setCursorMoveAutomatic(true);
        box.create(1, 0, 1, UString("  "), IVRARect(100, 100, 260, 140), nullptr);
        box.setFocus(true);
        widgetsKey(box, entryDigit(2));
        // The held clock does not move between the two presses, so the full delay still lies ahead
        // after the second one, with "B" being composed.
        widgetsKey(box, entryDigit(2));
    });
    // Filled on the UI thread and compared after onUI has returned. The -1 is no valid place, so a
    // lambda that did not run would be noticed.
    int cursor = -1;
    bool running = false;
    // Stops one millisecond short of the delay, which checks that the timer does not fire early.
    // The single millisecond below then completes it.
    timers.advance(SVGTextEntryBox::kMoveCursorDelayMs - 1);
    e.run.onUI([&] {
        cursor = box.getCurrentChar();
        running = box.cursorTimerRunning();
    });
    EXPECT_EQ(0, cursor) << "the letter is still being composed";
    EXPECT_TRUE(running);
    // The timer's message is queued before the look that follows the advance.
    timers.advance(1);
    e.run.onUI([&] {
        cursor = box.getCurrentChar();
        running = box.cursorTimerRunning();
    });
    EXPECT_EQ(1, cursor) << "the timer moved the cursor on";
    EXPECT_FALSE(running) << "the fired timer is forgotten";
    e.run.onUI([&] {
        EXPECT_EQ(UString("B "), box.getText());
        // The cursor is at 1 now, so the D goes into the second space. Had it stayed at 0, the D
        // would have replaced the B.
        widgetsKey(box, entryDigit(3));
        EXPECT_EQ(UString("BD"), box.getText());
        box.destroy();
    });
}

// The software profile with connectivity and the virtual remote on or off, attached while it
// lives.
class EntryVirtualRemoteProfile : public AttachedSoftwareProfile {
public:
    // The base class is constructed before anything of this class exists, so the image it needs
    // comes from a static function.
    explicit EntryVirtualRemoteProfile(bool on) : AttachedSoftwareProfile(builder(on)) {}

private:
    static ProfileImageBuilder builder(bool on) {
        ProfileImageBuilder software(PROFILE_SOFTWARE);
        // Connectivity is on in both profiles, so the virtual remote setting is the one difference
        // between them.
        software.setNumber("Config/Connectivity", "Connectivity", 1);
        software.setNumber("Config/Connectivity/VirtualRemote", "VirtualRemote", on ? 1 : 0);
        return software;
    }
};

TEST(SVGTextEntryKeyboard, CharactersOnlyWithTheVirtualRemote) {
    {
        // Lives in a block of its own, so this profile is gone before the one with the virtual
        // remote switched on is attached.
        EntryVirtualRemoteProfile off(false);
        ASSERT_TRUE(off.attached);
        // An ASSERT, because with the wrong setting the tables below would test the opposite case.
        ASSERT_EQ(0, Profile_GetVirtualRemoteSupportEnabled());
        // These are character codes and not remote keys. With the setting off they come back
        // unhandled, with text and cursor untouched.
        entryRunCases(SVGTextEntryBox::TEXT, {
            {"a letter reaches the dialog", 8, "ab", 0, {'X'}, "ab", 0, false, nullptr},
            {"backspace too", 8, "ab", 1, {8}, "ab", 1, false, nullptr},
        });
        // The same 2 sent as entryDigit(2) would be taken here: the setting concerns the
        // character, not the remote's digit key.
        entryRunCases(SVGTextEntryBox::DATE, {{"a digit character too", 0, "01/01/2000", 0, {'2'}, "01/01/2000", 0, false, nullptr}});
    }
    EntryVirtualRemoteProfile on(true);
    ASSERT_TRUE(on.attached);
    ASSERT_EQ(1, Profile_GetVirtualRemoteSupportEnabled());
    auto insert = [](SVGTextEntryBox& b) { b.setInsertModeEnabled(true); };
    // Characters are not composed like multi-tap letters, so each moves the cursor on at once, up
    // to the last place of the maximum length. The codes are Unicode: 233 becomes the bytes c3 a9
    // and 350 the bytes c5 9e, and each counts as one step. Inserting needs a space at the end to
    // use up, so a full "abc" refuses the X but still takes the key.
    entryRunCases(SVGTextEntryBox::TEXT, {
        {"a letter replaces and moves on", 8, "ab", 0, {'X'}, "Xb", 1, true, nullptr},
        {"a word", 8, "    ", 0, {'T', 'v', '!'}, "Tv! ", 3, true, nullptr},
        {"a Latin letter", 8, "ab", 1, {233}, "a\xc3\xa9", 2, true, nullptr},
        {"a Turkish letter", 8, "ab", 0, {350}, "\xc5\x9e" "b", 1, true, nullptr},
        {"backspace removes before the cursor", 8, "abc", 2, {8}, "ac", 1, true, nullptr},
        {"backspace at the start removes nothing", 8, "abc", 0, {8}, "abc", 0, true, nullptr},
        {"delete removes at the cursor", 8, "abc", 1, {127}, "ac", 1, true, nullptr},
        {"the cursor stops before the maximum", 3, "abc", 2, {'Z'}, "abZ", 2, true, nullptr},
        {"insert uses a padding space", 4, "ab  ", 0, {'X'}, "Xab ", 1, true, insert},
        {"insert into a full text is refused", 3, "abc", 0, {'X'}, "abc", 0, true, insert},
    });
    // The text grows as with the digit keys, but the cursor differs: after two characters it is at
    // 2, while two digit keys in the first NUMBER table leave it at 3.
    entryRunCases(SVGTextEntryBox::NUMBER, {
        {"digits appended", 3, "", 0, {'4', '2'}, "42", 2, true, nullptr},
        {"a full field restarts", 2, "", 0, {'4', '2', '7'}, "7", 1, true, nullptr},
        {"a letter changes nothing", 3, "4", 1, {'a'}, "4", 1, true, nullptr},
    });
    entryRunCases(SVGTextEntryBox::DATE, {
        {"digit characters as digit keys", 0, "01/01/2000", 0, {'2', '5'}, "25/01/2000", 3, true, nullptr},
        {"with their refusals", 0, "01/01/2000", 0, {'4'}, "01/01/2000", 0, true, nullptr},
        {"letters change nothing", 0, "01/01/2000", 0, {'x'}, "01/01/2000", 0, true, nullptr},
    });
    entryRunCases(SVGTextEntryBox::PIN, {{"PIN digits", 4, "", 0, {'1', '2'}, "12", 2, true, nullptr}});
    // The lower-case f changes nothing and does not move the cursor: C and 0 fill places 0 and 1,
    // f is passed over and E lands at 2, which gives "C0E0". Backspace shortens the text here too.
    entryRunCases(SVGTextEntryBox::HEXADECIMAL, {
        {"digits and A to F", 0, "0000", 0, {'C', '0', 'f', 'E'}, "C0E0", 3, true, nullptr},
        {"backspace", 0, "0A00", 2, {8}, "000", 1, true, nullptr},
    });
}

// Entry layouts without "textPos" or "iconL", and none at all: nothing drawn wrong, keys still
// edit the text.
TEST(SVGTextEntryDamage, LayoutsWithoutTextPlaceOrLeftIcon) {
    EntryRun e;
    ASSERT_TRUE(e.run.started);
    // Both variants keep the three parts of 30, 100 and 30, together the 160 x 40 of the box
    // created below. noText has both icons but no textPos; noIcon has textPos and the right icon
    // but nothing named iconL.
    svgtest::LayoutBuilder noText, noIcon;
    noText.group("gRowL").rect("mRowL", 0, 0, 30, 40, 0, 10, "", "none").rect("iconL", 7, 12, 16, 16, 0, 10, "", "none").end();
    noText.group("gRowM").rect("mRowM", 30, 0, 100, 40, 0, 10, "", "#2060C0").end();
    noText.group("gRowR").rect("mRowR", 130, 0, 30, 40, 0, 10, "", "none").rect("iconR", 137, 12, 16, 16, 0, 10, "", "none").end();
    noIcon.group("gRowL").rect("mRowL", 0, 0, 30, 40, 0, 10, "", "none").end();
    noIcon.group("gRowM").rect("mRowM", 30, 0, 100, 40, 0, 10, "", "#2060C0").rect("textPos", 34, 4, 92, 32, 0, 10, "#FFFFFF", "#2060C0").end();
    noIcon.group("gRowR").rect("mRowR", 130, 0, 30, 40, 0, 10, "", "none").rect("iconR", 137, 12, 16, 16, 0, 10, "", "none").end();
    // Round 0 uses the layouts without textPos, round 1 those without iconL, and round 2 removes
    // them altogether. The run is shared, so each round has to change all four indexes or it would
    // draw with layouts left from the round before.
    for (int round = 0; round < 3; ++round) {
        for (int index : {26, 27, 28, 29}) {
            if (round == 2) e.run.layouts.remove(index);
            else e.run.layouts.replace(index, round == 0 ? noText.bytes : noIcon.bytes);
        }
        e.run.onUI([&] {
            SVGTextEntryBox box(e.run.ui(), e.context);
            box.setMaxNoOfChars(10);
            box.setEntryMode(SVGTextEntryBox::DATE);
            box.create(1, 0, 1, UString("01/01/2000"), IVRARect(100, 100, 260, 140), nullptr);
            // Goes through the four combinations of active and focused, so that the box has to
            // cope with the damage in each state. It ends active without the focus, which is why
            // the focus is set again before the keys.
            for (bool active : {false, true}) {
                for (bool focus : {true, false}) {
                    box.setActive(active);
                    box.setFocus(focus);
                }
            }
            box.setFocus(true);
            if (round == 0) {
                EXPECT_EQ(IVRARect(), box.getTextPosition().rect) << "no textPos: no text place";
            }
            if (round == 1) {
                EXPECT_FALSE(box.leftArrow().isCreated()) << "no iconL: no left arrow";
                EXPECT_TRUE(box.rightArrow().isVisible());
            }
            // Typing does not depend on the drawing: 2 gives day 21, 5 gives 25, and the cursor
            // goes over the separator to 3, the same in all three rounds.
            EXPECT_TRUE(widgetsKey(box, entryDigit(2))) << round;
            EXPECT_TRUE(widgetsKey(box, entryDigit(5))) << round;
            EXPECT_EQ(UString("25/01/2000"), box.getText()) << round;
            EXPECT_EQ(3, box.getCurrentChar()) << round;
            EXPECT_FALSE(widgetsKey(box, ZAZ_KEY_UP)) << round;
            box.destroy();
        });
    }
}

// A date entry on the 1280 x 720 ARGB8888 OSD, focused, with the underlined cursor on the day and
// then, two "right" presses later, on the month: read with PIL, the cursor moved right along the
// text and nothing else changed. A third screen with the bracketed cursor is kept for a person.
TEST(SVGTextEntryScreen, ADateEntryShowsItsCursorWhereItIs) {
    EntryRun e;
    ASSERT_TRUE(e.run.started);
    // The result is ignored, as the folder may already be there. If it can't be made, saving the
    // first picture fails below.
    mkdir(QUOLT_SVG_SCREENS, 0755);
    SVGTextEntryBox box(e.run.ui(), e.context);
    IVRARect text;
    e.run.screen.run([&] {
        box.setEntryMode(SVGTextEntryBox::DATE);
        box.setUnderlineCursor(true);
        box.create(1, 0, 1, UString("25/12/2024"), IVRARect(100, 100, 400, 140), nullptr);
        box.setFocus(true);
        IVRARect t = box.getTextPosition().rect;
        // The text place is given in the box's own coordinates, and the box is at (100, 100). The
        // saved picture covers the whole screen, so that corner is added.
        text = IVRARect(IVRAPoint(t.topLeft().x + 100, t.topLeft().y + 100), t.width(), t.height());
    });
    // Stops here if the layout gave no usable text place, since the picture checks below would
    // otherwise look at an empty or tiny area.
    ASSERT_GT(text.width(), 100);
    const std::string day = std::string(QUOLT_SVG_SCREENS) + "/entry_date_cursor_day.png";
    const std::string month = std::string(QUOLT_SVG_SCREENS) + "/entry_date_cursor_month.png";
    const std::string brackets = std::string(QUOLT_SVG_SCREENS) + "/entry_date_brackets.png";
    std::string rect = std::to_string(text.topLeft().x) + "," + std::to_string(text.topLeft().y) + "," + std::to_string(text.topLeft().x + text.width()) + "," +
                       std::to_string(text.topLeft().y + text.height());
    // The plane shows the first drawing a little later on a slow run: saved until the text is there.
    bool shown = false;
    // Each round waits for an empty job on the UI thread, saves the same file again and looks for
    // white inside the text place. It ends with the first hit or after 60 tries.
    for (int round = 0; round < 60 && !shown; ++round) {
        e.run.screen.run([] {});
        shown = osdplanes::savePng(day) && svgscreen::checkScreen(QUOLT_UI_PEERS, day, {rect + "~ffffff"});
    }
    ASSERT_TRUE(shown) << day;
    // The first press moves the cursor from 0 to 1, the second from 1 over the separator to 3, the
    // first digit of the month.
    e.run.screen.run([&] {
        widgetsKey(box, ZAZ_KEY_RIGHT);
        widgetsKey(box, ZAZ_KEY_RIGHT);
    });
    ASSERT_TRUE(osdplanes::savePng(month));
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_SVG_PEERS) + "/entry_cursor.py", day + " " + month + " " + rect + " 2060c0")) << day << " " << month;
    e.run.screen.run([&] {
        box.setUnderlineCursor(false);
        box.updateDisplay();
    });
    ASSERT_TRUE(osdplanes::savePng(brackets));
    // The frame in the focused look; the text in white on the body; nothing outside the box.
    EXPECT_TRUE(svgscreen::checkScreen(QUOLT_UI_PEERS, brackets, {"300,102=2060c0", "102,120=f0c000", "398,120=f0c000", rect + "~ffffff", "0,0,1280,99!2060c0", "0,141,1280,720!2060c0"}))
        << brackets;
    // The box is destroyed on the UI thread while the run is still alive. Being declared after e,
    // it also goes out of scope before it.
    e.run.screen.run([&] { box.destroy(); });
}

}  // namespace svgtextentryboxtest
