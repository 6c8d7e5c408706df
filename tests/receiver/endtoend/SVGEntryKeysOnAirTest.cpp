// Text entry in the running receiver: the receiver program with the SVG test UI runs its entries
// dialog ("svgui entries": a date, a PIN of four digits and a name typed by multi-tap) and every
// key is pressed at the simulated remote. A date is typed digit by digit (the separators skipped,
// impossible digits refused), a PIN digit by digit up to its length, and letters by pressing a
// digit key again and again; "exit" moves the focus on and, after the last entry, ends the run.
#include "tests/receiver/endtoend/SVGTestUIOnAir.h"

#include <gtest/gtest.h>

#include <string>

namespace svgentrykeysonairtest {

// RC-5 commands of the PC remote (profile/pc/hwprofile.txt): the digits are 0 to 9.
using svgtestuionair::kRcExit;
using svgtestuionair::kRcRight;
using svgtestuionair::kRcUp;

class SVGEntryKeysOnAir : public svgtestuionair::SVGTestUIOnAir {
protected:
    static std::string entryKey(const char* entry, int digit, const std::string& text, int cursor) {
        return std::string(entry) + " key " + std::to_string(512 + digit) + " handled 1 text " + text + " cursor " + std::to_string(cursor);
    }
};

TEST_F(SVGEntryKeysOnAir, ADateAPinAndLettersTypedAtTheRemote) {
    ReceiverProcess receiver(root, QUOLT_SVG_TEST_UI_RECEIVER_PROGRAM);
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(started(receiver));
    size_t from = receiver.mark();
    receiver.type("svgui entries\n");
    ASSERT_TRUE(receiver.waitFor("svg test ui: focus date\n", 60, from));
    ASSERT_TRUE(receiver.waitFor("svg test ui: entries open\n", 60, from));

    // The date: digit by digit over the separators; a 4 at the start of the day and a year that
    // does not start with 2 are refused; the last digit takes the cursor back to the start.
    struct DateStep {
        int digit;
        const char* text;
        int cursor;
    } date[] = {
        {4, "01/01/2000", 0}, {2, "21/01/2000", 1}, {5, "25/01/2000", 3}, {1, "25/11/2000", 4}, {2, "25/12/2000", 6},
        {1, "25/12/2000", 6}, {2, "25/12/2000", 7}, {0, "25/12/2000", 8}, {2, "25/12/2020", 9}, {4, "25/12/2024", 0},
    };
    for (const DateStep& s : date) EXPECT_TRUE(press(receiver, s.digit, entryKey("date", s.digit, s.text, s.cursor))) << s.text;
    EXPECT_TRUE(press(receiver, kRcUp, "date key 522 handled 0 text 25/12/2024 cursor 0")) << "up is the dialog's";

    // The PIN: four digits, a fifth is not kept.
    EXPECT_TRUE(press(receiver, kRcExit, "focus pin"));
    const char* pins[5] = {"1", "12", "123", "1234", "1234"};
    for (int d = 1; d <= 5; ++d) EXPECT_TRUE(press(receiver, d, entryKey("pin", d, pins[d - 1], d < 4 ? d : 4))) << pins[d - 1];

    // The name: "4" twice is "H"; "right" moves on; "4" three times is "I".
    EXPECT_TRUE(press(receiver, kRcExit, "focus name"));
    const std::string pad = "       ";
    EXPECT_TRUE(press(receiver, 4, entryKey("name", 4, "G" + pad, 0)));
    EXPECT_TRUE(press(receiver, 4, entryKey("name", 4, "H" + pad, 0)));
    EXPECT_TRUE(press(receiver, kRcRight, "name key 525 handled 1 text H" + pad + " cursor 1"));
    for (const char* letters : {"HG", "HH", "HI"}) EXPECT_TRUE(press(receiver, 4, entryKey("name", 4, letters + pad.substr(1), 1))) << letters;

    EXPECT_TRUE(press(receiver, kRcExit, "entries result 0"));
}

}  // namespace svgentrykeysonairtest
