// Power cuts in the DVR module: a child process keeps a time-shift as a recording, stops it and
// crops two recordings while the porting layer's file calls kill it with SIGKILL at the n-th
// write, deletion or rename, for every n in turn. After each cut both recordings are still
// there: their information files read back, with the length from before the step or after it,
// and every chunk from the start their navigation index gives to its last entry is present.
#include "tests/porting/media/dvr/DvrTestSupport.h"

#include "platform/chip/NavigationIndex.h"
#include "tests/support/PowerCutChild.h"


namespace {

using namespace dvrtest;

class DvrModulePowerCutTest : public DvrTest {
protected:
    // The recording is whole from its index's start: every chunk from the one the start falls in
    // to the one of its last entry. Its length in seconds by the index, -1 when it is not whole.
    int wholeFromStart(const std::string& name) const {
        NavigationIndex index(recordings(name + ".rec.nav"));
        if (!index.valid() || index.empty() || index.header().chunkBytes == 0) return -1;
        uint64_t first = index.header().startOffset / index.header().chunkBytes;
        uint64_t last = index.entries().back().offset / index.header().chunkBytes;
        for (uint64_t n = first; n <= last; ++n) {
            if (!exists("/dev/sda2/RECS/" + name + "/" + ChunkedFileRecord::chunkName(static_cast<unsigned>(n)))) return -1;
        }
        return static_cast<int>(index.entries().back().timeMs / 1000);
    }
};

TEST_F(DvrModulePowerCutTest, AfterACutWhileKeepingAndCroppingBothRecordingsAreWholeWithTheirOldOrNewLength) {
    ASSERT_FALSE(stream().empty()) << "the DVR test streams could not be made";
    bool finished = false;
    int cuts = 0;
    for (int cut = 0; cut < 100 && !finished; ++cut) {
        SCOPED_TRACE("killed at file change " + std::to_string(cut));
        ASSERT_EQ(0, system(("rm -rf '" + recordings("") + "'*").c_str()));
        // The child's second argument is the stream it records.
        testsupport::runPowerCutChild(QUOLT_DVR_MODULE_CUT_CHILD, cut, mediatest::dvrStreamPath("dvr-mpeg2.ts"), finished, cuts);
        if (HasFatalFailure()) return;
        struct Expected {
            const char* name;
            int least, most;  // the lengths the information file may still give from before the steps
        };
        // "kept" gives what the module last wrote of it while it recorded (the time-shift's first
        // information file, then one a while), until its stop.
        const Expected recordings[] = {{"crop", 19, 19}, {"kept", 0, 19}};
        for (const Expected& r : recordings) {
            DOREVO_RecordingInfo info;
            ASSERT_TRUE(DOREVO_GetRecordingInfo(descriptor(r.name), &info)) << r.name;
            int length = wholeFromStart(r.name);
            ASSERT_GE(length, 0) << r.name << " has lost data after its start";
            int stored = static_cast<int>(info.durationSeconds);
            EXPECT_TRUE(stored == length || (stored >= r.least && stored <= r.most))
                << r.name << ": " << stored << " s, the index " << length << " s";
            if (finished) {
                EXPECT_EQ(length, stored) << r.name;
            }
        }
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(cuts, 3);
}

}  // namespace
