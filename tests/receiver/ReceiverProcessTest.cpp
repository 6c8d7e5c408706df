// The console reader the receiver tests stand on, over a small shell program in place of the
// receiver: a line read in two parts is told whole.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <string>

// The program writes the start of an answer, then the rest once it is told to go on: a read that
// stopped inside the line (as one may when the program writes more than a read takes) used to
// give an empty answer, and an answer that never ends still gives none.
TEST(ReceiverProcessLines, ALineReadInTwoPartsIsToldWhole) {
    ReceiverProcess program(testRootFolder(), {"/bin/sh", "-c", "printf 'COUNT: x: programme '; read go; printf '12 series 3\\n'; read end", "sh"});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitFor("programme ", 60, 0)) << program.seen();
    program.type("go\n");
    EXPECT_EQ("programme 12 series 3", program.lineAfter("COUNT: x: ", 0, 60)) << program.seen();

    ReceiverProcess unended(testRootFolder(), {"/bin/sh", "-c", "printf 'COUNT: y: programme 4'; read end", "sh"});
    ASSERT_TRUE(unended.started());
    ASSERT_TRUE(unended.waitFor("programme 4", 60, 0)) << unended.seen();
    EXPECT_EQ("", unended.lineAfter("COUNT: y: ", 0, 1)) << "no end of line: no answer";
}
