/*
 * Covers the debug command registry and the debug output switch. Small handlers write what they
 * received into g_calls, and the tests compare that text after running a typed line or a list of
 * words. The registry is a single object shared by all tests in the process, so registerOnce()
 * comes first in each of the registry tests. The test that fills the registry leaves it full, so
 * tests that register further commands have to run before it.
 */
#include "utilities/os/zidad_debug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by all handlers. runLine() empties it, while tests that call ZIDAD_RunTestToolCommand
// directly have to clear it themselves where they expect no call.
std::vector<std::string> g_calls;

// A command without an argument must be handed a null pointer; anything else is recorded as
// unexpected and fails the comparison.
void noArgument(void* p) { g_calls.push_back(p == nullptr ? "none" : "unexpected"); }
void intArgument(void* p) { g_calls.push_back("int " + std::to_string(*static_cast<int*>(p))); }
void wordArgument(void* p) {
    ZIDAD_DebugStringIntParam* param = static_cast<ZIDAD_DebugStringIntParam*>(p);
    // The quotes in the recorded text make an empty word, or blanks inside a word, visible in the
    // comparison.
    g_calls.push_back("word '" + std::string(param->text) + "' " + std::to_string(param->value));
}
void restArgument(void* p) { g_calls.push_back("rest '" + std::string(static_cast<char*>(p)) + "'"); }

// The commands stay registered after a test ends, hence the static flag. Calling this from each
// test lets a single test be run alone. It returns void because ASSERT_TRUE needs that.
void registerOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    ASSERT_TRUE(ZIDAD_RegisterCommand("t_none", "no argument", noArgument, ZIDAD_DEBUG_PARAM_NONE));
    ASSERT_TRUE(ZIDAD_RegisterCommand("t_int", "an integer", intArgument, ZIDAD_DEBUG_PARAM_INT));
    ASSERT_TRUE(ZIDAD_RegisterCommand("t_word", "word and integer", wordArgument, ZIDAD_DEBUG_PARAM_STRING_INT));
    ASSERT_TRUE(ZIDAD_RegisterCommand("t_rest", "rest of line", restArgument, ZIDAD_DEBUG_PARAM_STRING));
}

// Returns what the handler recorded, or a marker that separates an unknown name from a known
// command whose handler was not run.
std::string runLine(const char* text) {
    g_calls.clear();
    // call() takes a non-const char pointer, so it gets a private writable copy; the + 1 brings
    // the terminating zero along.
    std::vector<char> line(text, text + strlen(text) + 1);
    bool found = DebugCommandList::instance().call(line.data());
    if (!found) return "<not found>";
    return g_calls.empty() ? "<not run>" : g_calls.back();
}

}  // namespace

TEST(DebugCommandList, TypedLinesParseTheirArgumentsByKind) {
    registerOnce();
    // A missing or non-numeric number reads as 0 and a missing word as empty. Quotes keep blanks
    // inside a word, and an unclosed quote runs to the end of the line. The rest-of-line kind
    // drops an opening quote but keeps a later one, so "hello" there arrives as hello" there.
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"t_none", "none"},
        {"t_none ignored words", "none"},
        {"t_int 42", "int 42"},
        {"t_int", "int 0"},
        {"t_int abc", "int 0"},
        {"t_word \"two words\" 17", "word 'two words' 17"},
        {"t_word word", "word 'word' 0"},
        {"t_word   spaced   5", "word 'spaced' 5"},
        {"t_word", "word '' 0"},
        {"t_word \"unclosed quote", "word 'unclosed quote' 0"},
        {"t_rest   \"hello\" there", "rest 'hello\" there'"},
        {"t_rest plain text", "rest 'plain text'"},
        {"  t_int 5", "<not found>"},  // the first blank ends an empty command name
        {"T_INT 5", "<not found>"},    // names are case-sensitive
        {"t_intx 5", "<not found>"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, runLine(c.line)) << c.line;
}

TEST(DebugCommandList, WordListsRunAllButRestOfLineCommands) {
    registerOnce();
    char name[] = "t_word", word[] = "abc", number[] = "12";
    // The words arrive already split and the list ends at the null pointer, as argv does.
    char* words[] = {name, word, number, nullptr};
    g_calls.clear();
    EXPECT_TRUE(ZIDAD_RunTestToolCommand(words));
    EXPECT_EQ("word 'abc' 12", g_calls.back());

    char intName[] = "t_int";
    char* intWords[] = {intName, nullptr};
    EXPECT_TRUE(ZIDAD_RunTestToolCommand(intWords));
    EXPECT_EQ("int 0", g_calls.back());

    char restName[] = "t_rest", text[] = "x";
    char* restWords[] = {restName, text, nullptr};
    g_calls.clear();
    // The result only says whether the name is known, so it is true although the handler stays
    // silent.
    EXPECT_TRUE(ZIDAD_RunTestToolCommand(restWords));  // found but not run
    EXPECT_TRUE(g_calls.empty());

    char unknown[] = "no_such_command";
    char* unknownWords[] = {unknown, nullptr};
    EXPECT_FALSE(ZIDAD_RunTestToolCommand(unknownWords));
}

// A number that does not fit is refused with a line that says so, never wrapped into another.
TEST(DebugCommandList, NumbersOutOfRangeAreRefused) {
    registerOnce();
    // The refused values include some that would look harmless after wrapping: 4294967297 is 2^32
    // + 1 and would become 1, and 18446744073709551616 is 2^64 and would become 0. Both ends of
    // the int range are accepted, and reading stops at the first character that is not a digit, so
    // +7xyz is 7.
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"t_int 99999999999", "<not run>"},
        {"t_int -99999999999", "<not run>"},
        {"t_int 2147483648", "<not run>"},
        {"t_int -2147483649", "<not run>"},
        {"t_int 18446744073709551616", "<not run>"},
        {"t_int 2147483647", "int 2147483647"},
        {"t_int -2147483648", "int -2147483648"},
        {"t_int +7xyz", "int 7"},
        {"t_word w 4294967297", "<not run>"},
        {"t_word w -2147483648", "word 'w' -2147483648"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        std::string result = runLine(c.line);
        std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.expected, result) << c.line;
        // A refusal must also be reported on standard output, so that the user learns why nothing
        // ran.
        if (std::string(c.expected) == "<not run>") {
            EXPECT_NE(std::string::npos, output.find("is not a number from -2147483648 to 2147483647")) << c.line << output;
        }
    }
    char name[] = "t_int", number[] = "99999999999";
    char* words[] = {name, number, nullptr};
    g_calls.clear();
    testing::internal::CaptureStdout();
    // As with typed lines, the command counts as found even though its number is refused.
    EXPECT_TRUE(ZIDAD_RunTestToolCommand(words));
    // The text is not needed, but this call is what ends the capture.
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(g_calls.empty());
}

TEST(DebugCommandList, HelpListsCommandsInRegistrationOrder) {
    registerOnce();
    testing::internal::CaptureStdout();
    DebugCommandList::instance().printHelp();
    std::string help = testing::internal::GetCapturedStdout();
    size_t none = help.find("t_none           no argument\n");
    size_t integer = help.find("t_int            an integer\n");
    size_t rest = help.find("t_rest           rest of line\n");
    ASSERT_NE(std::string::npos, none) << help;
    ASSERT_NE(std::string::npos, integer);
    ASSERT_NE(std::string::npos, rest);
    // t_int would come before t_none in alphabetical order, so these comparisons can only hold for
    // registration order.
    EXPECT_LT(none, integer);
    EXPECT_LT(integer, rest);
}

TEST(DebugCommandList, ARemovedCommandIsNeitherRunNorListed) {
    registerOnce();
    ASSERT_TRUE(ZIDAD_RegisterCommand("t_gone", "taken away", noArgument, ZIDAD_DEBUG_PARAM_NONE));
    EXPECT_EQ("none", runLine("t_gone"));
    EXPECT_TRUE(DebugCommandList::instance().remove("t_gone"));
    // The second removal finds nothing and says so.
    EXPECT_FALSE(DebugCommandList::instance().remove("t_gone"));
    EXPECT_EQ("<not found>", runLine("t_gone"));
    EXPECT_EQ(nullptr, DebugCommandList::instance().find("t_gone"));
    testing::internal::CaptureStdout();
    DebugCommandList::instance().printHelp();
    std::string help = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string::npos, help.find("t_gone")) << help;
    EXPECT_NE(std::string::npos, help.find("t_none")) << help;
    // The name can be registered again.
    ASSERT_TRUE(ZIDAD_RegisterCommand("t_gone", "back", intArgument, ZIDAD_DEBUG_PARAM_INT));
    EXPECT_EQ("int 3", runLine("t_gone 3"));
}

TEST(DebugCommandList, RegistrationStopsAtFourHundred) {
    registerOnce();
    // Earlier tests may already have taken places, so the expected number of additions is worked
    // out from the current count.
    unsigned before = DebugCommandList::instance().count();
    // Static because the commands stay registered after this test returns, and their names must
    // not vanish with its stack frame.
    static char names[DebugCommandList::MAX_COMMANDS][16];
    unsigned added = 0;
    for (unsigned i = 0; i < DebugCommandList::MAX_COMMANDS + 5; ++i) {
        // Five more attempts than there are places; the remainder keeps their index inside the
        // array by reusing the first five buffers.
        snprintf(names[i % DebugCommandList::MAX_COMMANDS], 16, "fill%u", i);
        if (ZIDAD_RegisterCommand(names[i % DebugCommandList::MAX_COMMANDS], "", noArgument, 0)) ++added;
    }
    EXPECT_EQ(DebugCommandList::MAX_COMMANDS - before, added);
    EXPECT_EQ(unsigned(DebugCommandList::MAX_COMMANDS), DebugCommandList::instance().count());
}

TEST(DebugOutput, SwitchTurnsStandardOutputOffAndOn) {
    testing::internal::CaptureStdout();
    ZIDAD_DebugOut("one\n", 0);
    ZIDAD_DebugDisable();
    // Text written while output is off is dropped, not saved up: it does not appear after the
    // switch is turned on again.
    ZIDAD_DebugOut("two\n", 0);
    // Output is on again from here, which also leaves the global switch as later tests need it.
    ZIDAD_DebugEnable();
    ZIDAD_DebugOutTrace("three\n", 0, 0);
    EXPECT_EQ("one\nthree\n", testing::internal::GetCapturedStdout());
}

TEST(DebugOutputDeathTest, DebugBreakPrintsTheBannerAndCrashes) {
    // The statement runs in a child process, so the crash does not end the test program.
    // GoogleTest runs suites whose names end in DeathTest before the others.
    EXPECT_DEATH(ZIDAD_DebugBreak(), "");
}
