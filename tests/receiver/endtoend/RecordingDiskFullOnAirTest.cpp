// A recording drive that fills, in the running receiver on the demo broadcast: with a stick the
// receiver records to (8 GB), a reminder set at the console ("REMSET", for the minute on air and
// half an hour on) is recorded by the application. The stick then has little room left (its free
// space as the simulated drive reports it, 20 MB, less than a minute of recording needs); the helper's
// 60 s check, driven on the timers' clock ("timers_advance"), stops the recording that would
// overrun it with "Disk full. Stopping record of '...'." and the recording ends, kept on the
// stick.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <ctime>
#include <fstream>
#include <regex>
#include <string>

namespace recordingdiskfulltest {

using namespace pcremote;

class RecordingDiskFullOnAir : public DemoAppOnAirTest {};

}  // namespace recordingdiskfulltest

using recordingdiskfulltest::RecordingDiskFullOnAir;
using namespace pcremote;

TEST_F(RecordingDiskFullOnAir, TheRecordingThatWouldOverrunAFullStickStopsWithDiskFull) {
    // An 8 GB stick (the plugged stick's 1 GB would not hold the review buffer's reserve and a
    // recording's estimate together).
    ASSERT_EQ(0, system(("mkdir -p '" + root + "/stick/DVR/RECS' && QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root +
                         "/stick' && sed -i 's/^size_kb=.*/size_kb=8388608/' '" + root + "/sys/quolt/block/sdb1'").c_str()));
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/dvrhelper: DVR module status 0 after the check\n", 120, 0)) << "the stick";
    scan();
    ASSERT_FALSE(HasFatalFailure());
    std::string watched;
    const std::string before = first("rt_gsn");
    press(kProgramUp);
    ASSERT_FALSE(changedFrom(before).empty()) << "a service runs";

    // A reminder on service 1 from the minute on air (the broadcast's clock, UTC in November).
    std::string recording, reminder;
    ASSERT_NO_FATAL_FAILURE(recordReminderFromNow(30, recording, reminder));

    // The stick fills: 20 MB free, less than the next minute needs.
    {
        std::ofstream attributes(root + "/sys/quolt/block/sdb1", std::ios::app);
        attributes << "free_kb=20000\n";
    }
    size_t from = receiver->mark();
    receiver->type("timers_advance 60000\n");
    ASSERT_TRUE(receiver->waitFor("app/dvrhelper: disk full: the recording of reminder " + reminder + " stops\n", 60, from))
        << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("): Disk full. Stopping record of '", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/dvrhelper: recording " + recording + " of reminder " + reminder + " ended\n", 60, from))
        << receiver->seen().substr(from);
    // Kept: listed, no longer recording.
    from = receiver->mark();
    receiver->type("RECLIST\n");
    ASSERT_TRUE(receiver->waitFor("#*RECLIST end\n", 60, from));
    const std::string listing = receiver->seen().substr(from);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(listing, m, std::regex("RECLIST: recording " + recording + ": [^\\n]*\\n"))) << listing;
    EXPECT_EQ(std::string::npos, m[0].str().find(" recording\n")) << m[0].str();
}
