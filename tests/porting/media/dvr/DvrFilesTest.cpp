// The DVR module's files and small functions: the recordings folder of DOREVO_Init, removal of a
// recording's own files (at once and after a time-shift), the search, housekeeping of damaged
// recordings, the information file's checks, export of ".rec" files, the metadata blocks, the
// write-speed test and the switches and queries.
#include "tests/porting/media/dvr/DvrTestSupport.h"

#include "platform/kernel/plat_block.h"

#include <cstdlib>
#include <set>

namespace {

using namespace dvrtest;

// Puts small files straight into the recordings folder, calls the module's functions by recording
// name, and then looks at the disk to see what was kept, removed or refused. The folder is reached
// in two ways: the tests write below /dev/sda2/RECS, while the module reports the same place as
// drive 0, partition b. The module keeps its folder from the first initialisation, so a test that
// needs another one resets the module before calling DOREVO_Init. Where real recordings run, the
// order is start, feed, stop, and removal of a time-shift's files has to be waited for.
class DvrFilesTest : public DvrTest {
protected:
    void touch(const std::string& name, const std::string& text = "x") { writeFile("/dev/sda2/RECS/" + name, text); }
    bool present(const std::string& name) const { return exists("/dev/sda2/RECS/" + name); }

    // A valid information file for a recording of the given duration.
    void informationFile(const std::string& name, uint32_t duration) {
        // Fields not set here stay zero. The size of 77 is an arbitrary mark that the housekeeping
        // test reads back through DOREVO_GetRecordingInfo.
        DorevoInfo info = {};
        info.durationSeconds = duration;
        info.sizeKb = 77;
        uint8_t bytes[DOREVO_INFO_BYTES];
        dorevo_info_encode(info, bytes);
        // The length is passed explicitly because the encoded block holds zero bytes, and a string
        // built from the pointer alone would end at the first of them.
        writeFile("/dev/sda2/RECS/" + name + ".ifo", std::string(reinterpret_cast<char*>(bytes), sizeof bytes));
    }
};

TEST_F(DvrFilesTest, InitTakesDriveLetterAndFolderOnceOnly) {
    struct Case {
        const char* spec;
        const char* fileSpec;
    };
    // The folder is joined to the name with a slash: "/RECS" gives "/RECS/x", and the bare root
    // "/" gives "//x". A doubled slash at the front of the given folder is reduced to one, so
    // "//deep/er" gives "/deep/er/x".
    const Case cases[] = {{"0,b:/RECS", "0,b:/RECS/x"}, {"0,b:/", "0,b://x"}, {"2,c://deep/er", "2,c:/deep/er/x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        // Without the reset the second and third cases would still see the first case's folder,
        // since a later initialisation is accepted but ignored.
        dorevo_reset_for_test();
        ASSERT_TRUE(DOREVO_Init(c.spec));
        char spec[300];
        dorevo_file_spec("x", nullptr, spec, sizeof spec);
        EXPECT_STREQ(c.fileSpec, spec);
        // A second initialisation changes nothing.
        EXPECT_TRUE(DOREVO_Init("1,d:/OTHER"));
        dorevo_file_spec("x", nullptr, spec, sizeof spec);
        EXPECT_STREQ(c.fileSpec, spec);
    }
}

TEST_F(DvrFilesTest, DeletionRemovesOnlyTheRecordingsOwnFilesAndSaysWhetherTheyAreGone) {
    // The last four names are there to survive. Three of them begin with "rec" but go on with "2",
    // "ord" or "-x", so a deletion that matched the bare prefix would take them too.
    for (const char* name : {"rec.ifo", "rec.rec.nav", "rec_rec_id_1.dvlinfo", "rec.rec", "rec2.ifo", "record.ifo", "rec-x", "other.ifo"}) {
        touch(name);
    }
    // A folder inside the recording's folder, with a file in it, makes the deletion work
    // recursively; removing one level would leave "rec" behind.
    makeFolder("/dev/sda2/RECS/rec/sub");
    touch("rec/chunk-000000.ts");
    touch("rec/sub/deep");
    EXPECT_TRUE(DOREVO_DeleteRecording(descriptor("rec")));
    for (const char* gone : {"rec", "rec.ifo", "rec.rec.nav", "rec_rec_id_1.dvlinfo", "rec.rec"}) EXPECT_FALSE(present(gone)) << gone;
    for (const char* kept : {"rec2.ifo", "record.ifo", "rec-x", "other.ifo"}) EXPECT_TRUE(present(kept)) << kept;
    // Names that are no recording's own remove nothing.
    for (const char* bad : {"", "..", ".", "../RECS/other", "x/../other"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DOREVO_DeleteRecording(descriptor(bad)));
    }
    for (const char* kept : {"rec2.ifo", "record.ifo", "rec-x", "other.ifo"}) EXPECT_TRUE(present(kept)) << kept;
    EXPECT_TRUE(exists("/dev/sda2/RECS"));
    // A link's target is never followed.
    makeFolder("/outside");
    writeFile("/outside/keep", "x");
    // The link stands where a recording's chunk folder would, so a recursive removal that went
    // through it would delete "keep" outside the recordings folder.
    std::string command = "ln -s '" + path("/outside") + "' '" + recordings("lnk") + "'";
    ASSERT_EQ(0, system(command.c_str()));
    EXPECT_TRUE(DOREVO_DeleteRecording(descriptor("lnk")));
    EXPECT_TRUE(exists("/outside/keep"));
    // Nothing of the name is there: gone, true.
    EXPECT_TRUE(DOREVO_DeleteRecording(descriptor("never")));
}

// A drive that refuses removals (the simulated device's remove_fails attribute): the deletion
// says so and the files stay; once it lets them go, they go.
TEST_F(DvrFilesTest, ADriveThatRefusesRemovalsKeepsTheFilesAndTheDeletionFails) {
    touch("bad.ifo");
    touch("bad.rec");
    ASSERT_TRUE(plat_set_block_attribute("sda2", "remove_fails", "1"));
    EXPECT_FALSE(DOREVO_DeleteRecording(descriptor("bad")));
    EXPECT_TRUE(present("bad.ifo"));
    EXPECT_TRUE(present("bad.rec"));
    // The same deletion is repeated after the refusal is lifted, which shows that a failed attempt
    // does not prevent a later one.
    ASSERT_TRUE(plat_set_block_attribute("sda2", "remove_fails", "0"));
    EXPECT_TRUE(DOREVO_DeleteRecording(descriptor("bad")));
    EXPECT_FALSE(present("bad.ifo"));
    EXPECT_FALSE(present("bad.rec"));
}

// Both time-shifts are stopped without a wait between them, so two removals can be outstanding
// together. If the module remembered just one name, the second stop would overwrite the first and
// the files of "ts1" would stay.
TEST_F(DvrFilesTest, EachTimeShiftStoppedInTurnHasItsOwnFilesRemoved) {
    DOREVO_RecordParams params = serviceParams();
    DOREVO_RecordingHandle first = DOREVO_RecordStart(descriptor("ts1"), 0, &params, Events::record, nullptr, 30, 1);
    DOREVO_RecordingHandle second = DOREVO_RecordStart(descriptor("ts2"), 0, &params, Events::record, nullptr, 30, 1);
    DOREVO_RecordingHandle normal = DOREVO_RecordStart(descriptor("ts"), 0, &params, Events::record, nullptr, 0, 1);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    ASSERT_NE(nullptr, normal);
    // The range is counted in packets of 188 bytes, not in bytes.
    feed(stream(), 0, 1000);
    EXPECT_TRUE(DOREVO_RecordStop(first));
    EXPECT_TRUE(DOREVO_RecordStop(second));
    // The removal runs on the module's thread after the stop has returned, so the files' absence
    // is polled for rather than checked at once.
    EXPECT_TRUE(waitFor([&] {
        return !present("ts1") && !present("ts1.ifo") && !present("ts1.rec.nav") && !present("ts2") && !present("ts2.ifo") &&
               !present("ts2.rec.nav");
    }));
    // The normal recording whose name the others begin with is not touched.
    EXPECT_TRUE(present("ts.ifo"));
    EXPECT_TRUE(present("ts"));
    EXPECT_TRUE(DOREVO_RecordStop(normal));
}

TEST_F(DvrFilesTest, TheSearchListsRecordingsByTheirInformationFiles) {
    informationFile("one", 10);
    informationFile("two", 20);
    // An index without an information file beside it must not be listed as a recording.
    touch("three.rec.nav");
    // A set is compared because the order in which a folder lists its files is not fixed.
    std::set<std::string> found;
    DOREVO_RecordingDescriptor d;
    // The first call already fills the descriptor, so its name is stored before the loop; starting
    // with the next call would lose one recording.
    DOREVO_FindHandle search = DOREVO_FindFirstRecording(&d);
    ASSERT_NE(nullptr, search);
    EXPECT_EQ(0, d.driveNumber);
    EXPECT_EQ('b', d.partition);
    found.insert(d.name);
    while (DOREVO_FindNextRecording(search, &d)) found.insert(d.name);
    EXPECT_EQ(std::set<std::string>({"one", "two"}), found);
    EXPECT_FALSE(DOREVO_FindNextRecording(search, &d));
    EXPECT_TRUE(DOREVO_FindClose(search));
    EXPECT_FALSE(DOREVO_FindClose(nullptr));
}

TEST_F(DvrFilesTest, AnInformationFileWithAChangedByteOrCrcIsRejectedAndHousekeepingRemovesItsRecording) {
    DorevoInfo info = {};
    info.durationSeconds = 42;
    uint8_t good[DOREVO_INFO_BYTES];
    dorevo_info_encode(info, good);
    DorevoInfo read;
    ASSERT_TRUE(dorevo_info_decode(good, &read));
    EXPECT_EQ(42u, read.durationSeconds);
    // Offsets 0 and 5 lie on either side of the bytes outside the CRC. Each turn starts from a
    // fresh copy and flips one bit, so a rejection can be put down to that offset alone.
    for (unsigned offset : {0u, 5u, 6u, 12u, 29u, 100u, 183u, 184u, 187u}) {
        uint8_t bytes[DOREVO_INFO_BYTES];
        std::memcpy(bytes, good, sizeof bytes);
        bytes[offset] ^= 0x01;
        EXPECT_FALSE(dorevo_info_decode(bytes, &read)) << offset;
    }
    // Bytes 1 to 4 are outside the CRC.
    uint8_t outside[DOREVO_INFO_BYTES];
    std::memcpy(outside, good, sizeof outside);
    outside[2] = 0;
    EXPECT_TRUE(dorevo_info_decode(outside, &read));

    // Housekeeping meets three cases: a valid information file, whose recording stays; a damaged
    // one, which takes its index and chunk folder with it; and "lost", an index with no
    // information file at all.
    informationFile("kept", 10);
    touch("kept.rec.nav");
    informationFile("damaged", 10);
    Bytes damaged = information("damaged");
    damaged[100] ^= 0x40;
    writeFile("/dev/sda2/RECS/damaged.ifo", std::string(damaged.begin(), damaged.end()));
    touch("damaged.rec.nav");
    makeFolder("/dev/sda2/RECS/damaged");
    touch("lost.rec.nav");
    DOREVO_RecordingInfo recording;
    // Asked before housekeeping, while the file is still there, so the refusal comes from its
    // content and not from its absence.
    EXPECT_FALSE(DOREVO_GetRecordingInfo(descriptor("damaged"), &recording));
    EXPECT_TRUE(DOREVO_PerformPartitionHousekeep(0, 'b'));
    EXPECT_TRUE(present("kept.ifo"));
    EXPECT_TRUE(present("kept.rec.nav"));
    for (const char* gone : {"damaged.ifo", "damaged.rec.nav", "damaged", "lost.rec.nav"}) EXPECT_FALSE(present(gone)) << gone;
    ASSERT_TRUE(DOREVO_GetRecordingInfo(descriptor("kept"), &recording));
    EXPECT_EQ(10u, recording.durationSeconds);
    EXPECT_EQ(77u, recording.sizeKb);
}

TEST_F(DvrFilesTest, ExportReadsTheRecFileToItsVeryEnd) {
    std::string text(10000, 'r');
    // The letters repeat every 26 bytes and a 4096-byte buffer is no multiple of that (it leaves
    // 14), so a buffer delivered twice or left out shows up in the comparison.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    touch("exp.rec", text);
    DOREVO_RecordingDescriptor exp = descriptor("exp");
    DOREVO_RecordingDescriptor none = descriptor("none");
    // The nines prove that the call writes all three results, including those that are zero.
    uint32_t size[2] = {9, 9};
    uint32_t second = 9;
    ASSERT_TRUE(DOREVO_ExportGetSize(&exp, size, &second));
    EXPECT_EQ(0u, size[0]);
    EXPECT_EQ(10000u, size[1]);
    EXPECT_EQ(0u, second);
    ZAZ_FsHandle file = DOREVO_ExportStart(&exp);
    ASSERT_NE(nullptr, file);
    std::string read;
    char buffer[4096];
    int n;
    while ((n = DOREVO_ExportGetData(file, buffer, sizeof buffer)) > 0) read.append(buffer, static_cast<size_t>(n));
    // Zero means the end of the file and stays the answer on further reads, whereas -1 reports a
    // null handle. With full buffers the 10000 bytes arrive as 4096, 4096 and 1808.
    EXPECT_EQ(0, n);
    EXPECT_EQ(text, read);
    EXPECT_EQ(0, DOREVO_ExportGetData(file, buffer, sizeof buffer));
    DOREVO_ExportClose(file);
    EXPECT_EQ(-1, DOREVO_ExportGetData(nullptr, buffer, sizeof buffer));
    EXPECT_EQ(nullptr, DOREVO_ExportStart(&none));
    EXPECT_FALSE(DOREVO_ExportGetSize(&none, size, &second));
}

TEST_F(DvrFilesTest, MetadataBlocksAreWrittenAndReadWhole) {
    const char block[] = "metadata of recording 3";
    DOREVO_RecordingDescriptor meta = descriptor("meta");
    DOREVO_RecordingDescriptor climbing = descriptor("../x");
    EXPECT_TRUE(DOREVO_WriteDvlMetaData(&meta, nullptr, 3, block, sizeof block));
    EXPECT_TRUE(present("meta_rec_id_3.dvlinfo"));
    // The block's size counts its terminating zero, 24 bytes in all, so the text read back can be
    // compared as a string.
    char back[sizeof block] = {};
    EXPECT_TRUE(DOREVO_ReadDvlMetaData(&meta, nullptr, 3, back, sizeof back));
    EXPECT_STREQ(block, back);
    // Asking for 34 bytes of a 24-byte block fails rather than giving a short read, so the caller
    // has to know the stored size.
    char more[sizeof block + 10] = {};
    EXPECT_FALSE(DOREVO_ReadDvlMetaData(&meta, nullptr, 3, more, sizeof more));
    EXPECT_FALSE(DOREVO_WriteDvlMetaData(&climbing, nullptr, 3, block, sizeof block));
}

TEST_F(DvrFilesTest, TheWriteSpeedTestMeasuresAndCleansUp) {
    int speed = dorevo_TestUSBSpeed();
    EXPECT_GT(speed, 0);
    EXPECT_LE(speed, 400000);
    // 409,600 bytes in so many milliseconds, in KiB per second; a write within the clock's
    // millisecond counts as 1 ms.
    const std::pair<uint32_t, int> speeds[] = {{0, 400000}, {1, 400000}, {3, 133333}, {1000, 400}, {4000000, 0}};
    for (const auto& s : speeds) EXPECT_EQ(s.second, dorevo_write_speed(s.first)) << s.first;
    EXPECT_FALSE(exists("/dev/sda2/speed_test.txt"));
    int grade = DOREVO_USBSpeedTest();
    // Either grade is accepted because the measured speed depends on the machine running the test.
    EXPECT_TRUE(grade == 800 || grade == 2800) << grade;
    // A drive that is not there: -1 each time, the lower grade.
    dorevo_reset_for_test();
    // This initialisation takes effect because the module has just been reset; otherwise the
    // working drive would stay in use.
    ASSERT_TRUE(DOREVO_Init("3,a:/RECS"));
    EXPECT_EQ(-1, dorevo_TestUSBSpeed());
    EXPECT_EQ(800, DOREVO_USBSpeedTest());
}

TEST_F(DvrFilesTest, SwitchesAndQueries) {
    struct Case {
        const char* value;  // null: unset
        bool enabled;
    };
    // Recording is enabled when the variable is unset or says no. Note that "0" disables it just
    // as "yes" does: the value is not read as a number.
    for (const Case& c : {Case{nullptr, true}, Case{"no", true}, Case{"N", true}, Case{"yes", false}, Case{"0", false}}) {
        if (c.value == nullptr) {
            unsetenv("DVR_DISABLED");
        } else {
            setenv("DVR_DISABLED", c.value, 1);
        }
        EXPECT_EQ(c.enabled, DOREVO_Enabled()) << (c.value != nullptr ? c.value : "unset");
    }
    // The environment belongs to the whole process, so a value left here would reach later tests.
    unsetenv("DVR_DISABLED");
    EXPECT_FALSE(DOREVO_SetScramblerKeySlot(10, true, nullptr));
    EXPECT_TRUE(DOREVO_SetScramblerKeySlot(9, false, nullptr));
    EXPECT_EQ(0, dorevo_is_recording_playback_active());
    EXPECT_EQ(0, dorevo_is_record_active());
    EXPECT_FALSE(dorevo_is_playaback_active());
    EXPECT_EQ(50, dorevo_get_recording_tuner_id());
    EXPECT_EQ(0, DOREVO_PartitionFormatType());
    EXPECT_EQ(0xFFFF, DOREVO_GetPidChannel(0x100));
    EXPECT_EQ(nullptr, DOREVO_GetKeySlotHandle(nullptr, true));
    EXPECT_TRUE(DOREVO_IsRewindFeasible());
    // The flag is cleared directly first; it was already set, so the call after it would otherwise
    // prove nothing.
    rewind_feasibility = 0;
    DOREVO_SetRewindFeasible();
    EXPECT_TRUE(DOREVO_IsRewindFeasible());
    // While recording, the PID channels and the key slot are the recording's.
    DOREVO_RecordParams params = serviceParams();
    DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor("q"), 0, &params, Events::record, nullptr, 0, 1);
    ASSERT_NE(nullptr, h);
    EXPECT_NE(0xFFFF, DOREVO_GetPidChannel(0x100));
    EXPECT_EQ(field(h->recordKeySlot), DOREVO_GetKeySlotHandle(nullptr, true));
    // Needed beside the comparison above, which would also hold if both handles were null.
    EXPECT_NE(nullptr, DOREVO_GetKeySlotHandle(nullptr, true));
    EXPECT_EQ(nullptr, DOREVO_GetKeySlotHandle(nullptr, false));
    EXPECT_EQ(1, in_active_recording);
    EXPECT_TRUE(DOREVO_RecordStop(h));
    // Read straight after the stop without waiting: the flag and the PID channel are given up
    // before DOREVO_RecordStop returns.
    EXPECT_EQ(0, in_active_recording);
    EXPECT_EQ(0xFFFF, DOREVO_GetPidChannel(0x100));
}

}  // namespace
