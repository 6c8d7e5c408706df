/*
 * Checks the UTC stamp put before log lines, first for given times, then against the system clock,
 * and last as printed on standard output. The logging tests capture stdout and also drive the
 * message buffer past its first size.
 */
#include "utilities/Timestamper.h"

#include "utilities/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

namespace {

// The formatter returns an array that the caller owns, hence the array form of unique_ptr.
std::string stampOf(time_t t) {
    std::unique_ptr<char[]> text(formatDateTime(DateTime(static_cast<unsigned>(t)), Timestamper::STAMP_PATTERN));
    return text.get();
}

const char* const STAMP_RE = "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}Z ";

}  // namespace

TEST(Timestamper, StampUsesTheTwentyFourHourClock) {
    Timestamper stamper;
    // The time is packed as pairs of hex digits: 0x142850 is 14:28:50. An hour of 14 would show as
    // 02 on a twelve-hour clock.
    EXPECT_STREQ("2019-03-18 14:28:50Z ", stamper.getUTC(DateTime(static_cast<unsigned short>(58560), 0x142850u)));
    EXPECT_STREQ("2019-03-18 02:05:09Z ", stamper.getUTC(DateTime(static_cast<unsigned short>(58560), 0x020509u)));
    EXPECT_STREQ("2019-03-18 00:00:00Z ", stamper.getUTC(DateTime(static_cast<unsigned short>(58560), 0u)));
}

TEST(Timestamper, StampIsTheSystemClockAsUtc) {
    Timestamper stamper;
    // The second may change during the call, so the stamp may match the clock read before or after
    // it.
    time_t before = time(nullptr);
    std::string stamp = stamper.getUTC();
    time_t after = time(nullptr);
    EXPECT_TRUE(stamp == stampOf(before) || stamp == stampOf(after)) << stamp;
}

TEST(Timestamper, LogWritesTheStampAndTheMessage) {
    Timestamper stamper;
    std::string longText(500, 'y');
    testing::internal::CaptureStdout();
    stamper.log("short %d\n", 5);
    stamper.log("long %s end\n", longText.c_str());  // outgrows the first buffer
    stamper.log("after %s\n", "growth");
    std::string out = testing::internal::GetCapturedStdout();
    std::string expected = std::string("^") + STAMP_RE + "short 5\n" + STAMP_RE + "long " + longText + " end\n" +
                           STAMP_RE + "after growth\n$";
    EXPECT_TRUE(testing::internal::RE::FullMatch(out, testing::internal::RE(expected))) << out;
}

TEST(Timestamper, ReallocateGrowsTheBuffer) {
    Timestamper stamper;
    // A negative size is accepted, and the buffer must still work afterwards.
    EXPECT_TRUE(stamper.reallocate(-1));
    EXPECT_TRUE(stamper.reallocate(1000));
    // 999 characters and the terminator fill the 1000 bytes exactly.
    std::string text(999, 'z');
    testing::internal::CaptureStdout();
    stamper.log("%s", text.c_str());
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_GT(out.size(), text.size());
    EXPECT_EQ(text, out.substr(out.size() - text.size()));
}
