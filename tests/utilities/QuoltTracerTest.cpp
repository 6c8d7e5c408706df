/*
 * Checks the tracer list, the levels that tracers of one name share, and the building and printing
 * of trace lines. Tracers enter one process-wide list under their lower-cased name, and a level
 * set through one namesake or a settings text is seen by the others. Levels therefore outlast the
 * statement that set them: tests/zeta must still have level 1 when its test begins, and the
 * settings test uses names of its own.
 */
#include "utilities/QuoltTracer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// File-scope tracers are constructed before main runs the tests, so they are already listed when
// the first test walks the list.
static QuoltTracer s_first("utilities/NewNeverFail", false);
static QuoltTracer s_a("tests/zeta", false);
static QuoltTracer s_b("tests/Zeta", false);
static QuoltTracer s_alpha("tests/alpha", false);

TEST(QuoltTracer, NamesAreLowerCasedAndTheListIsSortedWithNonCppCodeFirst) {
    EXPECT_STREQ("utilities/newneverfail", s_first.name());
    const QuoltTracer* t = QuoltTracer::first();
    ASSERT_NE(nullptr, t);
    EXPECT_STREQ("noncppcode", t->name());
    EXPECT_EQ(QuoltTracer::nonCppCode(), t);
    // The first entry is left out of the order check because it is placed first whatever its name.
    // The strict comparison also rules out duplicate names and, through the empty start value, an
    // empty name.
    std::string previous;
    for (t = t->next(); t != nullptr; t = t->next()) {
        EXPECT_LT(previous, t->name());
        previous = t->name();
    }
}

TEST(QuoltTracer, NamesakesShareOneLevel) {
    // s_a and s_b share the name "tests/zeta": only one of them is in the list.
    unsigned listed = 0;
    for (const QuoltTracer* t = QuoltTracer::first(); t != nullptr; t = t->next()) {
        if (strcmp(t->name(), "tests/zeta") == 0) ++listed;
    }
    EXPECT_EQ(1u, listed);
    EXPECT_EQ(1, s_a.level());
    // A constructor given a level changes it for existing namesakes; one without a level, like
    // fourth below, takes over the current level.
    QuoltTracer third("tests/ZETA", 4, false);
    EXPECT_EQ(4, s_a.level());
    EXPECT_EQ(4, s_b.level());
    EXPECT_EQ(4, third.level());
    QuoltTracer fourth("tests/zeta", false);
    EXPECT_EQ(4, fourth.level());
}

TEST(QuoltTracer, LongMessagesEndInDots) {
    std::string longText(2000, 'x');
    char* text = trace_string("%s", longText.c_str());
    ASSERT_NE(nullptr, text);
    // 1019 x's, three dots and a newline make 1023 characters, so a cut message still ends its
    // line.
    EXPECT_EQ(1023u, strlen(text));
    EXPECT_EQ(std::string(1019, 'x') + "...\n", text);
    delete[] text;
    char* shortText = trace_string("n=%d\n", 5);
    EXPECT_STREQ("n=5\n", shortText);
    delete[] shortText;
}

TEST(QuoltTracer, ElapsedPrefixAndLevelTags) {
    // Thirteen characters and the terminator fill the buffer exactly. 3725042 ms is 3600000 + 2 *
    // 60000 + 5 * 1000 + 42, hence 01:02:05.042.
    char buffer[14];
    trace_format_elapsed(3725042, buffer);
    EXPECT_STREQ("01:02:05.042 ", buffer);
    trace_format_elapsed(100u * 3600000u + 1, buffer);  // hours are kept modulo 100
    EXPECT_STREQ("00:00:00.001 ", buffer);
    const char* tags[] = {"    ", " err", "warn", "info", "verb", "????"};
    for (unsigned short level = 0; level < 6; ++level) EXPECT_STREQ(tags[level], trace_level_tag(level));
}

TEST(QuoltTracer, OutputLinesCarryTheModuleName) {
    testing::internal::CaptureStdout();
    trace_output(&s_alpha, 0, 1, 0, trace_string("hello %s\n", "there"));
    trace_output(nullptr, 0, 1, 0, trace_string("from C\n"));
    // With 0 as the third argument the line gets no time, tag or module, which the newline right
    // before "plain" proves below.
    trace_output(&s_alpha, 0, 0, 0, trace_string("plain\n"));
    trace_output(&s_alpha, 0, 1, 0, nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    // "hh:mm:ss.mmm " then the tag of level 0 (four blanks), "> ", the module and ": ".
    EXPECT_TRUE(testing::internal::RE::PartialMatch(
        out, testing::internal::RE("^[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\\.[0-9][0-9][0-9]     > tests/alpha: hello there\n")))
        << out;
    EXPECT_NE(std::string::npos, out.find("     > noncppcode: from C\n"));
    EXPECT_NE(std::string::npos, out.find("\nplain\n"));
}

TEST(QuoltTracer, LevelsFromASettingsTextReachEveryNamesake) {
    static QuoltTracer s_eta("tests/eta", false), s_theta("tests/theta", false);
    struct Case {
        const char* settings;
        unsigned applied;
        short eta, theta;
    };
    // The rows build on each other: the third applies nothing, so the 2 and 3 of the second row
    // remain. Its items fail for a non-digit, a missing name, a missing '=', a two-digit level and
    // a missing level. An empty item between commas is skipped without stopping the rest.
    const Case cases[] = {
        {"tests/eta=4", 1, 4, 1},
        {"tests/ETA=2,tests/theta=3", 2, 2, 3},
        {"tests/eta=x,=4,tests/theta,tests/theta=12,tests/eta=", 0, 2, 3},
        {"tests/eta=1,,tests/theta=1", 2, 1, 1},
        {"", 0, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.applied, trace_apply_levels(c.settings)) << c.settings;
        EXPECT_EQ(c.eta, s_eta.level()) << c.settings;
        EXPECT_EQ(c.theta, s_theta.level()) << c.settings;
    }
    EXPECT_EQ(0u, trace_apply_levels(nullptr));
    // A tracer of the name built later takes the level.
    trace_apply_levels("tests/iota=4");
    // A function-local static is constructed when control reaches it, here after the level was
    // set; at file scope it would already exist.
    static QuoltTracer s_iota("tests/iota", false);
    EXPECT_EQ(4, s_iota.level());
}
