// The text-edit helper: multi-tap on the digit keys and stepping through the character set with
// "up" and "down", over the UK and the EU maps in both layouts.
#include "svg_widgets_src/BasicTextEditHelper.h"
#include "svg_widgets_src/EUTextEditCharacters.h"
#include "svg_widgets_src/UKTextEditCharacters.h"

#include <gtest/gtest.h>

namespace {

const int kTextEditUp = 522;
const int kTextEditDown = 523;

// Digits 0 to 9 have the codes 512 to 521, directly below "up" and "down".
int digitKey(int d) { return 512 + d; }

// A digit key steps through its own string, for key 2 "ABC2abc", and wraps at the end: 2 gives a,
// c gives A. A character outside that string starts at its beginning, so x gives A. Up and down
// walk the whole set instead and wrap at both ends. The shifted layout starts the letters at key
// 1, which leaves "YZ9yz" on key 9.
TEST(TextEditHelper, CharacterAfterAKey) {
    struct Case {
        const char* what;
        bool shifted;
        bool uk;
        const char* current;
        int key;
        const char* next;
    } cases[] = {
        {"key 2 on x", false, true, "x", digitKey(2), "A"},
        {"key 2 on A", false, true, "A", digitKey(2), "B"},
        {"key 2 on c wraps", false, true, "c", digitKey(2), "A"},
        {"key 2 on 2", false, true, "2", digitKey(2), "a"},
        {"key 7 on s", false, true, "s", digitKey(7), "P"},
        {"key 0 on (", false, true, "(", digitKey(0), ")"},
        {"key 0 on )", false, true, ")", digitKey(0), " "},
        {"shifted key 9 on z", true, true, "z", digitKey(9), "Y"},
        {"EU shifted key 1 on c", true, false, "c", digitKey(1), "À"},
        {"EU shifted key 1 on ç", true, false, "ç", digitKey(1), "A"},
        {"EU standard key 2 on c", false, false, "c", digitKey(2), "À"},
        {"up on z", false, true, "z", kTextEditUp, "!"},
        {"down on the space", false, true, " ", kTextEditDown, "`"},
        {"up on the grave accent, UK", false, true, "`", kTextEditUp, " "},
        {"up on the grave accent, EU", false, false, "`", kTextEditUp, "À"},
        {"down on À, EU", true, false, "À", kTextEditDown, "`"},
        {"up on {", false, true, "{", kTextEditUp, " "},
        {"down on {", false, true, "{", kTextEditDown, " "},
        {"key 5 on {", false, true, "{", digitKey(5), "J"},
        {"another key", false, true, "a", 528, " "},
    };
    for (const Case& c : cases) {
        BasicTextEditHelper helper(c.shifted, c.uk);
        EXPECT_EQ(UString(c.next), helper.getChar(UString(c.current), c.key)) << c.what;
    }
    BasicTextEditHelper helper(false, true);
    // Called directly with a key that is no digit key, this gives a space; getChar() is what
    // handles up and down.
    EXPECT_EQ(UString(" "), helper.getNextDigitKeyChar(UString("a"), kTextEditUp));
}

TEST(TextEditHelper, TheMaps) {
    UKTextEditCharacters uk(false);
    // The space comes first, letters and digits fill 1 to 62, and the signs run from "!" at 63 to
    // the grave accent at 90.
    EXPECT_EQ(91u, uk.getAllChars().length());
    EXPECT_EQ(UString(""), uk.getDigitChars(10));
    EXPECT_EQ(UString(""), uk.getDigitChars(-1));
    EXPECT_EQ(UString("PQRS7pqrs"), uk.getDigitChars(7));
    EXPECT_EQ(-1, uk.getAllChars().find(UString("{")));
    EXPECT_EQ(UString("!"), uk.getAllChars().mid(63, 1));
    EXPECT_EQ(UString("`"), uk.getAllChars().mid(90, 1));
    EUTextEditCharacters eu(true);
    // The 55 extra characters follow the common 91, which is why "up" on the grave accent gives À
    // here and a space in the UK set.
    EXPECT_EQ(91u + 55u, eu.getAllChars().length());
    EXPECT_EQ(UString("ABC1abcÀÁÂÃÄÅÆàáâãäåæÇç"), eu.getDigitChars(1));
    EXPECT_EQ(UString("MNO5mnoÑñÒÓÔÕÖØòóôõöø"), eu.getDigitChars(5));
    EXPECT_EQ(UString("YZ9yz"), eu.getDigitChars(9));
    EUTextEditCharacters standard(false);
    EXPECT_EQ(standard.getAllChars(), eu.getAllChars()) << "all extra characters are the same in both layouts";
    // Positions count characters, not bytes: À takes two bytes in UTF-8, yet b is at 2.
    EXPECT_EQ(2, BasicTextEditHelper::positionInString(UString("aÀb"), UString("b")));
    EXPECT_EQ(-1, BasicTextEditHelper::positionInString(UString("abc"), UString("d")));
    BasicTextEditHelper helper(false, true);
    // Replaces the helper's UK map, so c on key 1 now continues with À. The test keeps no pointer
    // to the new object.
    helper.setEditCharacters(new EUTextEditCharacters(true));
    EXPECT_EQ(UString("À"), helper.getChar(UString("c"), digitKey(1)));
}

}  // namespace
