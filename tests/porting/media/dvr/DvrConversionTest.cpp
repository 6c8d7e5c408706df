// Keeping a time-shift as an ordinary recording and cropping a recording's start, in the DVR
// module: a kept time-shift records on to the end and keeps its files when it stops; a crop moves
// the recording's start to the last random-access point at or before the seconds asked, deletes
// the chunks wholly before it, and the information file, the module's figures, the navigation
// index a playback reads and the joined chunks (ffprobe's duration) all give the shorter length.
#include "tests/porting/media/dvr/DvrTestSupport.h"

#include "platform/chip/NavigationIndex.h"

namespace {

using namespace dvrtest;

const uint64_t kConversionChunkBytes = 752 * 100;

class DvrConversionTest : public DvrTest {
protected:
    void SetUp() override {
        DvrTest::SetUp();
        ChunkedFileRecord::setDefaultChunkBytes(kConversionChunkBytes);
    }
    void TearDown() override {
        ChunkedFileRecord::setDefaultChunkBytes(0);
        DvrTest::TearDown();
    }

    std::string indexPath(const std::string& name) const { return recordings(name + ".rec.nav"); }
    // Waits until the recording's index reaches the time (what was fed has been written).
    bool indexReaches(const std::string& name, uint32_t ms) const {
        return waitFor([&] {
            NavigationIndex index(indexPath(name));
            return !index.empty() && index.entries().back().timeMs >= ms;
        });
    }
    bool chunkPresent(const std::string& name, unsigned n) const { return exists("/dev/sda2/RECS/" + name + "/" + ChunkedFileRecord::chunkName(n)); }

    // The chunks from the first present one, decrypted, from the recording's start on.
    Bytes recordedFromStart(const std::string& name) const {
        NavigationIndex index(indexPath(name));
        unsigned first = 0;
        while (first < 1000 && !chunkPresent(name, first)) ++first;
        Bytes all;
        for (unsigned n = first; chunkPresent(name, n); ++n) {
            Bytes chunk = mediatest::readFile(recordings(name) + "/" + ChunkedFileRecord::chunkName(n));
            all.insert(all.end(), chunk.begin(), chunk.end());
        }
        Bytes clear = decrypt(all, keyOf(kDefaultPattern, kMac));
        uint64_t skip = index.header().startOffset - uint64_t(first) * index.header().chunkBytes;
        return Bytes(clear.begin() + static_cast<std::ptrdiff_t>(std::min<uint64_t>(skip, clear.size())), clear.end());
    }

    double probedDuration(const Bytes& stream) const {
        std::string file = path("/probed.ts");
        mediatest::writeFile(file, stream);
        std::map<std::string, std::string> probe = mediatest::keyValues("ffprobe -v error -show_format -of flat=s=_ '" + file + "'");
        return probe.count("format_duration") != 0 && probe["format_duration"] != "N/A" ? std::stod(probe["format_duration"]) : -1;
    }
};

TEST_F(DvrConversionTest, ATimeShiftKeptAsARecordingRecordsOnAndKeepsItsFiles) {
    DOREVO_RecordParams params = serviceParams();
    DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor("kept"), 0, &params, Events::record, nullptr, 5, 1);
    ASSERT_NE(nullptr, h);
    const size_t half = stream().size() / 188 / 2;
    feed(stream(), 0, half);
    ASSERT_TRUE(waitFor([&] { return h->record->status().fifoDepth < Record::WRITE_UNIT; }));
    DOREVO_RecordingInfo info;
    EXPECT_EQ(1, DOREVO_SwitchTimeslipToLinear(h));
    EXPECT_EQ(0, DOREVO_SwitchTimeslipToLinear(h)) << "kept already";
    feed(stream(), half);
    EXPECT_TRUE(waitFor([&] { return DOREVO_GetRecordingInfo(descriptor("kept"), &info) && info.durationSeconds == 19; }))
        << "the whole stream, as an ordinary recording: " << info.durationSeconds;
    EXPECT_TRUE(DOREVO_RecordStop(h));

    // A time-shift's files would go on the module thread after its stop: another recording's
    // start event comes after that.
    DOREVO_RecordingHandle next = DOREVO_RecordStart(descriptor("next"), 0, &params, Events::record, nullptr, 0, 1);
    ASSERT_NE(nullptr, next);
    ASSERT_TRUE(waitFor([&] { return Events::instance().of(false, next).size() == 1; }));
    EXPECT_TRUE(DOREVO_RecordStop(next));
    EXPECT_TRUE(chunkPresent("kept", 0));
    EXPECT_TRUE(exists("/dev/sda2/RECS/kept.ifo"));
    EXPECT_TRUE(packetsOfPids(stream(), {0, 0x11, kVideoPid, kAudioPid}) == recordedFromStart("kept"));
    ASSERT_TRUE(DOREVO_GetRecordingInfo(descriptor("kept"), &info));
    EXPECT_EQ(19u, info.durationSeconds);
}

TEST_F(DvrConversionTest, OnlyARunningTimeShiftIsKept) {
    EXPECT_EQ(0, DOREVO_SwitchTimeslipToLinear(nullptr));
    DOREVO_RecordParams params = serviceParams();
    DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor("plain"), 0, &params, Events::record, nullptr, 0, 1);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(0, DOREVO_SwitchTimeslipToLinear(h)) << "an ordinary recording";
    EXPECT_TRUE(DOREVO_RecordStop(h));
    h = DOREVO_RecordStart(descriptor("shift"), 0, &params, Events::record, nullptr, 5, 1);
    ASSERT_NE(nullptr, h);
    EXPECT_TRUE(DOREVO_RecordStop(h));
    EXPECT_EQ(0, DOREVO_SwitchTimeslipToLinear(h)) << "stopped";
}

TEST_F(DvrConversionTest, ACropStartsTheRecordingAtTheRandomAccessPointBeforeTheSecondsAsked) {
    ASSERT_NE(nullptr, recordWhole("crop", stream()));
    NavigationIndex before(indexPath("crop"));
    ASSERT_TRUE(before.valid());
    const NavigationEntry* at = before.randomAccessAtOrBefore(5000, 0);
    ASSERT_NE(nullptr, at);
    const NavigationEntry from = *at;
    const uint32_t lastMs = before.entries().back().timeMs;
    ASSERT_GT(from.offset, 2 * kConversionChunkBytes) << "the cut passes whole chunks";

    EXPECT_EQ(1, DOREVO_CropLinearRecording(descriptor("crop"), 5, 0));

    // The index a playback reads starts at the cut, its times from there.
    NavigationIndex after(indexPath("crop"));
    ASSERT_TRUE(after.valid());
    EXPECT_EQ(from.offset, after.header().startOffset);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(from.offset, after.entries().front().offset);
    EXPECT_EQ(0u, after.entries().front().timeMs);
    EXPECT_EQ(lastMs - from.timeMs, after.entries().back().timeMs);
    // The chunks wholly before the cut are gone, the one it falls in stays.
    const unsigned cutChunk = static_cast<unsigned>(from.offset / kConversionChunkBytes);
    for (unsigned n = 0; n < cutChunk; ++n) EXPECT_FALSE(chunkPresent("crop", n)) << n;
    EXPECT_TRUE(chunkPresent("crop", cutChunk));

    // The module, the information file and ffprobe agree on the shorter length.
    DOREVO_RecordingInfo info;
    ASSERT_TRUE(DOREVO_GetRecordingInfo(descriptor("crop"), &info));
    EXPECT_EQ((lastMs - from.timeMs) / 1000, info.durationSeconds);
    DorevoInfo stored;
    char spec[300];
    dorevo_file_spec("crop", nullptr, spec, sizeof spec);
    ASSERT_TRUE(dorevo_info_read(spec, &stored));
    EXPECT_EQ(info.durationSeconds, stored.durationSeconds);
    Bytes rest = recordedFromStart("crop");
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(0x47, rest[0]);
    EXPECT_NEAR(after.entries().back().timeMs / 1000.0, probedDuration(rest), 1.0);
    EXPECT_NEAR(double(rest.size()) / 1024, double(stored.sizeKb), 1.0);
}

TEST_F(DvrConversionTest, ARunningRecordingIsCroppedAndRecordsOn) {
    DOREVO_RecordParams params = serviceParams();
    DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor("live"), 0, &params, Events::record, nullptr, 0, 1);
    ASSERT_NE(nullptr, h);
    const size_t part = stream().size() / 188 * 6 / 10;
    feed(stream(), 0, part);
    ASSERT_TRUE(indexReaches("live", 10000));
    NavigationIndex before(indexPath("live"));
    const NavigationEntry* at = before.randomAccessAtOrBefore(4000, 0);
    ASSERT_NE(nullptr, at);
    const uint32_t cutMs = at->timeMs;
    EXPECT_EQ(1, DOREVO_CropLinearRecording(descriptor("live"), 4, 0));
    feed(stream(), part);
    ASSERT_TRUE(waitFor([&] { return h->record->status().fifoDepth < Record::WRITE_UNIT; }));
    EXPECT_TRUE(DOREVO_RecordStop(h));
    NavigationIndex after(indexPath("live"));
    ASSERT_FALSE(after.empty());
    DOREVO_RecordingInfo info;
    ASSERT_TRUE(DOREVO_GetRecordingInfo(descriptor("live"), &info));
    EXPECT_EQ(after.entries().back().timeMs / 1000, info.durationSeconds);
    EXPECT_EQ((19560 - cutMs) / 1000, info.durationSeconds);
    EXPECT_NEAR(after.entries().back().timeMs / 1000.0, probedDuration(recordedFromStart("live")), 1.0);
}

TEST_F(DvrConversionTest, CropsThatWouldLeaveNothingOrCutNothingAreRefused) {
    ASSERT_NE(nullptr, recordWhole("short", stream()));
    struct Case {
        const char* name;
        uint32_t seconds;
    };
    const Case cases[] = {{"short", 0}, {"short", 20}, {"short", 600}, {"missing", 5}, {"../short", 5}, {"", 5}};
    for (const Case& c : cases) EXPECT_EQ(0, DOREVO_CropLinearRecording(descriptor(c.name), c.seconds, 0)) << c.name << " " << c.seconds;
    // A time-shift is not cropped while it runs.
    DOREVO_RecordParams params = serviceParams();
    DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor("shifting"), 0, &params, Events::record, nullptr, 30, 1);
    ASSERT_NE(nullptr, h);
    feed(stream());
    ASSERT_TRUE(waitFor([&] { return h->record->status().fifoDepth < Record::WRITE_UNIT; }));
    EXPECT_EQ(0, DOREVO_CropLinearRecording(descriptor("shifting"), 5, 0));
    EXPECT_TRUE(DOREVO_RecordStop(h));
    // A second crop goes on from the first one's start.
    EXPECT_EQ(1, DOREVO_CropLinearRecording(descriptor("short"), 5, 0));
    DOREVO_RecordingInfo first;
    ASSERT_TRUE(DOREVO_GetRecordingInfo(descriptor("short"), &first));
    EXPECT_EQ(1, DOREVO_CropLinearRecording(descriptor("short"), 5, 0));
    DOREVO_RecordingInfo second;
    ASSERT_TRUE(DOREVO_GetRecordingInfo(descriptor("short"), &second));
    EXPECT_GE(first.durationSeconds - second.durationSeconds, 4u);
    EXPECT_LE(first.durationSeconds - second.durationSeconds, 6u);
}

}  // namespace
