// The recordings index file: every field of the main record, the associated data and the
// backups as an independent python reader (struct and crcmod) reads them, block reuse and
// alignment, ids, the removal of damaged entries, the rebuild from the backups, and the backups'
// replacement in one rename so that a cut leaves a whole backup.
#include "dvr/DvrInfFileAdmin.h"
#include "dvr/DvrStreamTypes.h"
#include "tests/dvr/DvrIndexTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace dvrinffileadmintest {

using dvrindextest::readIndex;

// Drive 0, partition a, in the folder that DriveTest::SetUp makes. The admin takes the path in
// this form; indexPath() gives the same file as a platform path, for stat, the streams and the
// python reader.
const char kIndex[] = "0,a:/DVR/RECSINFO/RECS.INF";

// The second is the one part of the creation time that varies, so sampleInfo(3) and nameOf(3)
// describe the same recording. Start second 73800 is 20:30:00, in line with the creation time, and
// the duration is half an hour.
DvrRecordingInfo sampleInfo(unsigned second = 5) {
    DvrRecordingInfo info(2014, 2, 14, 20, 30, second);
    info.setServiceName("Quolt One");
    info.setEventName("Old Houses");
    info.setDescription("Part 1 of the series.");
    info.setProviderName("Quolt");
    info.serviceHandle = 0x10001041;
    info.startMjd = 56731;
    info.startSeconds = 73800;
    info.durationSeconds = 1800;
    DvrStream video;
    video.type = DvrStreamTypes::MPEG2_VIDEO;
    video.pid = 0x111;
    DvrStream audio;
    audio.type = DvrStreamTypes::MPEG_AUDIO;
    audio.pid = 0x112;
    info.streams[0] = video;
    info.streams[1] = audio;
    info.streamCount = 2;
    return info;
}

// Follows the creation time of sampleInfo() digit by digit and closes with 01: nameOf(5) is
// "2014021420300501". The names therefore sort by second, which the rebuild tests use when they
// expect refs in that order.
std::string nameOf(unsigned second) {
    char name[32];
    std::snprintf(name, sizeof name, "201402142030%02u01", second);
    return name;
}

class DvrInfFileAdminTest : public dvrindextest::DriveTest {
protected:
    // Returns the block number the record went to. The id starts at 0 so that a call that leaves
    // it unset is noticed; the check is an EXPECT, so the block is still returned for the caller's
    // own check.
    int add(DvrInfFileAdmin& admin, const DvrRecordingInfo& info, const std::string& name) {
        int id = 0;
        int block = admin.newRecording(0, &info, name.c_str(), id);
        EXPECT_NE(0, id);
        return block;
    }
    // The result is a drive specification, fit for exists(). Streams and truncate() need it passed
    // through platformPath() first. "INF" is the copy of the main record, "ADF" that of the
    // associated data.
    static std::string backup(const std::string& name, const char* extension) {
        return DvrInfFileAdmin::backupPath(0, name.c_str(), extension);
    }
};

TEST_F(DvrInfFileAdminTest, ThePythonReaderAgreesWithEveryFieldWrittenForEachStreamType) {
    DvrInfFileAdmin admin;
    ASSERT_TRUE(admin.initInfForDrive(0, kIndex));
    // Texts at their limits (a two-byte character across the service name's limit is dropped whole).
    std::string service = std::string(95, 's') + "\xc3\xa9";
    DvrRecordingInfo info = sampleInfo();
    info.setServiceName(service.c_str());
    // 300 and 900 bytes come back below as 192 and 768, the limits of the two fields. The 96
    // provider bytes just fit, and the service name loses its last character because 95 + 2 bytes
    // is one more than 96.
    info.setEventName(std::string(300, 'e').c_str());
    info.setDescription(std::string(900, 'd').c_str());
    info.setProviderName(std::string(96, 'p').c_str());
    info.guidance.set(UString("Strong language"), 0, 0);
    DvrStream dvb;
    dvb.type = DvrStreamTypes::SUBTITLES;
    dvb.pid = 0x120;
    dvb.subtitleKind = DvrStream::DVB_SUBTITLES;
    dvb.setDvbPages(0x0102, 0x0304);
    dvb.contentType = 2;
    dvb.displayRatio = 3;
    // Four bytes, so that the terminating zero goes along with the three letters.
    std::memcpy(dvb.language, "eng", 4);
    // Copied on purpose: language, content type and ratio start out as the DVB stream's, and the
    // teletext page must displace the DVB page numbers. The reader shows 0 where the DVB stream
    // has 772.
    DvrStream ttx = dvb;
    ttx.pid = 0x121;
    ttx.subtitleKind = DvrStream::TELETEXT_SUBTITLES;
    ttx.setTeletextPage(8, 0x88);
    ttx.contentType = 7;    // not a subtitling content type: stored 0, read as 1
    ttx.displayRatio = 9;   // outside 0 to 4: stored 0
    info.streams[2] = dvb;
    info.streams[3] = ttx;
    info.streamCount = 4;
    std::string first = nameOf(5);
    // Block 0 is the file's header, so the first recording lands in block 1.
    ASSERT_EQ(1, add(admin, info, first));

    // Every other stream type, eight per recording.
    std::vector<std::string> names;
    // Runs with start 0, 8 and 16 and fills blocks 2, 3 and 4. The last recording holds t = 16 to
    // 20, five streams, the fifth being the one with the type out of range.
    for (unsigned start = 0; start < 20; start += 8) {
        DvrRecordingInfo more = sampleInfo(10 + start);
        more.streamCount = 0;
        for (unsigned t = start; t < start + 8 && t < 21; ++t) {
            DvrStream s;
            s.type = t == 20 ? 23 : t;  // a type above 19 is stored as 0
            s.pid = static_cast<int>(0x200 + t);
            // Type 4 is the subtitle type, which carries a kind and a language besides its pid.
            // The reader prints these after a space, so the comparison further down cuts each
            // value at its first space.
            if (t == 4) {
                s.subtitleKind = DvrStream::DVB_SUBTITLES;
                std::memcpy(s.language, "fre", 4);
            }
            more.streams[more.streamCount++] = s;
        }
        names.push_back(nameOf(10 + start));
        add(admin, more, names.back());
    }
    const unsigned char data[] = {1, 2, 3, 0xFE};
    // The name is passed beside the block number because the data is also written to a backup file
    // named after the recording, checked below as the B.ADF area.
    ASSERT_TRUE(admin.storeUIAssociatedData(0, 1, first.c_str(), data, sizeof data));
    // Closed before the python process opens the file on its own, so that it reads the finished
    // index.
    ASSERT_TRUE(admin.closeInfForDrive(0));

    std::map<std::string, std::string> read = readIndex(indexPath());
    EXPECT_EQ("0", read["exit"]);
    EXPECT_EQ("ok", read["header"]);
    // The index block and its INF backup must hold the same record, so one list of expectations
    // serves for both. The reader puts "block1" or the file's name before each key.
    for (const std::string& prefix : {std::string("block1"), first + "B.INF"}) {
        SCOPED_TRACE(prefix);
        // 82 is 0x52, the first byte of a record, and the 1 after it marks the block as used. The
        // torn block of a later test is given the same two bytes.
        EXPECT_EQ("82 used=1", read[prefix + ".magic"]);
        EXPECT_EQ("2014-02-14 20:30:05", read[prefix + ".created"]);
        EXPECT_EQ("0 timeshift=0 count=4", read[prefix + ".shorthandle"]);
        EXPECT_EQ(first, read[prefix + ".name"]);
        EXPECT_EQ(std::string(95, 's'), read[prefix + ".service"]);
        EXPECT_EQ(std::string(192, 'e'), read[prefix + ".event"]);
        EXPECT_EQ(std::string(768, 'd'), read[prefix + ".description"]);
        EXPECT_EQ(std::string(96, 'p'), read[prefix + ".provider"]);
        // 268439617 is the handle 0x10001041 in decimal.
        EXPECT_EQ("56731 73800 duration=1800 handle=268439617", read[prefix + ".start"]);
        EXPECT_EQ("1 Strong language", read[prefix + ".guidance"]);
        // A key the reader did not print also gives an empty string here, since operator[] of the
        // map inserts one.
        EXPECT_EQ("", read[prefix + ".spare"]);
        // Stream values are type and pid in decimal: 273 is 0x111.
        EXPECT_EQ("1:273", read[prefix + ".stream0"]);
        EXPECT_EQ("2:274", read[prefix + ".stream1"]);
        // The DVB page 0x0102 shows as the two bytes 1 and 2, and 0x0304 as the one number 772. In
        // the teletext stream the same places hold page 136, which is 0x88, and magazine 8.
        EXPECT_EQ("4:288 sub=1,2,772,2,4,0,eng,1", read[prefix + ".stream2"]);
        EXPECT_EQ("4:289 sub=136,8,0,0,0,0,eng,2", read[prefix + ".stream3"]);
    }
    EXPECT_EQ("65 4 010203fe", read["block1.area"]);
    EXPECT_EQ("65 4 010203fe", read[first + "B.ADF.area"]);
    // No data was stored for block 2, yet its area is valid with length 0: a new recording gets an
    // empty area, not an unwritten one.
    EXPECT_EQ("65 0 ", read["block2.area"]);
    for (unsigned t = 0; t < 20; ++t) {
        // Undoes the packing of eight streams to a recording: t = 9 is stream1 of block3 and must
        // read as "9:521".
        std::string key = "block" + std::to_string(2 + t / 8) + ".stream" + std::to_string(t % 8);
        std::string value = read[key];
        EXPECT_EQ(std::to_string(t) + ":" + std::to_string(0x200 + t), value.substr(0, value.find(' '))) << key;
    }
    // The stream of type 23: its type became 0, but its pid 0x200 + 20 = 532 was kept.
    EXPECT_EQ("0:532", read["block4.stream4"]);

    // And it reads back as written.
    DvrInfFileAdmin again;
    // A second admin object has to take everything from the file, so nothing the first one kept in
    // memory can hide a field that was not written.
    ASSERT_TRUE(again.initInfForDrive(0, kIndex));
    DvrRecordingInfo back;
    DOREVO_RecordParams params;
    char name[84];
    ASSERT_TRUE(again.getRecordingInfEntry(0, 1, back, params, name));
    EXPECT_EQ(first, name);
    EXPECT_STREQ(info.serviceName, back.serviceName);
    EXPECT_EQ(info.creationTime.cTime32(), back.creationTime.cTime32());
    EXPECT_EQ(info.serviceHandle, back.serviceHandle);
    EXPECT_EQ(4, back.streamCount);
    EXPECT_TRUE(back.streams[2] == dvb);
    EXPECT_EQ(8u, back.streams[3].magazine());
    EXPECT_EQ(0x88u, back.streams[3].page());
    EXPECT_EQ(1, back.streams[3].contentType);
    EXPECT_EQ(DvrRecordingInfo::CONTENT_VIDEO, back.contentKind);
    EXPECT_EQ(1u, back.guidance.kind());
    EXPECT_STREQ("Strong language", back.guidance.text());
    // The record parameters are filled from the same entry and keep the order of its streams, so
    // index 3 is the teletext stream with pid 0x121.
    ASSERT_EQ(4u, params.count);
    EXPECT_EQ(DvrStreamTypes::SUBTITLES, params.entries[2].streamType);
    EXPECT_EQ(0x121u, params.entries[3].pid);
}

TEST_F(DvrInfFileAdminTest, ANewIndexHoldsTheHeaderAloneAndFreeBlocksAreReusedBeforeItGrows) {
    DvrInfFileAdmin admin;
    ASSERT_TRUE(admin.initInfForDrive(0, kIndex));
    ASSERT_TRUE(admin.closeInfForDrive(0));
    struct stat st;
    ASSERT_EQ(0, stat(indexPath().c_str(), &st));
    EXPECT_EQ(32768, st.st_size);

    int id = 0;
    DvrRecordingInfo info = sampleInfo();
    EXPECT_EQ(1, admin.newRecording(0, &info, nameOf(1).c_str(), id));
    EXPECT_EQ(2, id);  // the first id after start-up
    EXPECT_EQ(2, admin.newRecording(0, &info, nameOf(2).c_str(), id));
    EXPECT_EQ(3, admin.newRecording(0, &info, nameOf(3).c_str(), id));
    EXPECT_EQ(4, id);
    // Frees block 2 in the middle of the file, with blocks 1 and 3 still in use, so the next
    // recording has a gap to go to.
    ASSERT_TRUE(admin.removeRecording(0, 2));
    EXPECT_FALSE(admin.removeRecording(0, 2));  // no longer in use
    // The backup has to go with the entry. If it stayed, a rebuild from the backups would bring
    // the removed recording back.
    EXPECT_FALSE(exists(backup(nameOf(2), "INF").c_str()));
    EXPECT_EQ(2, admin.newRecording(0, &info, nameOf(4).c_str(), id));
    EXPECT_EQ(4, admin.newRecording(0, &info, nameOf(5).c_str(), id));
    admin.closeInfForDrive(0);
    ASSERT_EQ(0, stat(indexPath().c_str(), &st));
    // The header and four blocks: five recordings were made, but the fourth went into the freed
    // block.
    EXPECT_EQ(5 * 32768, st.st_size);
}

TEST_F(DvrInfFileAdminTest, AfterATornLastBlockTheNextBlockStaysAligned) {
    DvrInfFileAdmin admin;
    ASSERT_TRUE(admin.initInfForDrive(0, kIndex));
    DvrRecordingInfo info = sampleInfo();
    add(admin, info, nameOf(1));
    admin.closeInfForDrive(0);
    // A cut while block 2 was written: half of it is on the disk.
    std::vector<char> half(20000, 0);
    // The two bytes of a used record, so that the torn block looks taken and not free.
    half[0] = 0x52;
    half[1] = 1;
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before the admin opens it again. The file now ends at 65536 + 20000 = 85536, inside
    // block 2.
    std::ofstream(indexPath(), std::ios::binary | std::ios::app).write(half.data(), static_cast<std::streamsize>(half.size()));
    int id = 0;
    // The new block starts at 98304, the next multiple of 32768, and is thus number 3. Appended at
    // 85536 it would lie across two block positions and could not be found by its number. The call
    // also opens the index again after the close.
    EXPECT_EQ(3, admin.newRecording(0, &info, nameOf(3).c_str(), id));
    admin.closeInfForDrive(0);
    std::map<std::string, std::string> read = readIndex(indexPath());
    EXPECT_EQ(nameOf(3), read["block3.name"]);
    EXPECT_EQ("", read["block3.crc"]);
}

// A damaged block (a cut while it was written) is freed when it is read, but its backups stay
// and the next rebuild restores the entry; a backup with a wrong CRC is dropped by the rebuild.
TEST_F(DvrInfFileAdminTest, ADamagedBlockIsFreedAndRestoredFromItsBackups) {
    DvrInfFileAdmin admin;
    ASSERT_TRUE(admin.initInfForDrive(0, kIndex));
    DvrRecordingInfo info = sampleInfo();
    add(admin, info, nameOf(1));
    add(admin, info, nameOf(2));
    const unsigned char data[] = {9};
    ASSERT_TRUE(admin.storeUIAssociatedData(0, 1, nameOf(1).c_str(), data, 1));
    admin.closeInfForDrive(0);
    {
        std::fstream f(indexPath(), std::ios::binary | std::ios::in | std::ios::out);
        // Byte 100 of the main record of block 1. Recording 1 is now bad in the index and good in
        // its backup.
        f.seekp(32768 + 100);
        f.put('X');
        std::fstream b(platformPath(backup(nameOf(2), "INF").c_str()), std::ios::binary | std::ios::in | std::ios::out);
        // Recording 2 is the reverse: its block is good and its backup bad. The inner braces close
        // both files before the admin reads them.
        b.seekp(200);
        b.put('X');
    }
    DvrRecordingInfo back;
    DOREVO_RecordParams params;
    char name[84];
    EXPECT_FALSE(admin.getRecordingInfEntry(0, 1, back, params, name));
    EXPECT_TRUE(exists(backup(nameOf(1), "INF").c_str()));
    EXPECT_TRUE(exists(backup(nameOf(1), "ADF").c_str()));
    ArrayOfDvrRecordingRef refs;
    ASSERT_TRUE(admin.readRecordingsIndexArray(0, refs, true));
    EXPECT_EQ(1u, refs.size());  // block 2 is intact itself

    // A new object, as after a restart; the damaged block was already freed by the one before.
    DvrInfFileAdmin fresh;
    ASSERT_TRUE(fresh.initInfForDrive(0, kIndex));
    // With true the call begins a rebuild, with false it carries on. A result of 1 asks for
    // another call and 2 means done.
    int result = fresh.buildRecordingIndex(0, refs, true, true);
    while (result == 1) result = fresh.buildRecordingIndex(0, refs, false, true);
    ASSERT_EQ(2, result);
    // The list came in with recording 2 and leaves with recording 1 alone: a rebuild replaces the
    // list and goes by the backups, so the intact index block of recording 2 does not save it.
    ASSERT_EQ(1u, refs.size());
    EXPECT_STREQ(nameOf(1).c_str(), refs[0].uniqueName);
    unsigned char buffer[4];
    unsigned stored = 0;
    // The block is taken from the ref, since a rebuild may put the recording in another block. A
    // length of 1 shows that the ADF backup was restored too.
    ASSERT_TRUE(fresh.fetchUIAssociatedData(0, refs[0].infBlock, 4, buffer, stored));
    EXPECT_EQ(1u, stored);
    EXPECT_FALSE(exists(backup(nameOf(2), "INF").c_str()));
}

TEST_F(DvrInfFileAdminTest, TimeShiftEntriesHaveNoBackupAndGoAtTheNextOpening) {
    DvrInfFileAdmin admin;
    ASSERT_TRUE(admin.initInfForDrive(0, kIndex));
    DvrRecordingInfo shift = sampleInfo();
    shift.isTimeshift = true;
    std::string shiftName = "T" + nameOf(1);
    EXPECT_EQ(1, add(admin, shift, shiftName));
    EXPECT_FALSE(exists(backup(shiftName, "INF").c_str()));
    DvrRecordingInfo plain = sampleInfo();
    EXPECT_EQ(2, add(admin, plain, nameOf(2)));
    ASSERT_TRUE(admin.removeRecording(0, 1));  // no backup to delete: the block is freed all the same
    EXPECT_EQ(1, add(admin, shift, shiftName));
    // Opening the index again on the same object is enough to drop the time-shift entry in block
    // 1; the ordinary one stays in block 2.
    ASSERT_TRUE(admin.initInfForDrive(0, kIndex));
    ArrayOfDvrRecordingRef refs;
    ASSERT_TRUE(admin.readRecordingsIndexArray(0, refs, false));
    ASSERT_EQ(1u, refs.size());
    EXPECT_EQ(2, refs[0].infBlock);
    // Listed straight from the index, the entry has id 0; the rebuild further down gives out ids
    // from 2.
    EXPECT_EQ(0, refs[0].id);
}

TEST_F(DvrInfFileAdminTest, AssociatedDataIsCutToTheCallersLengthAndATornAreaIsRefused) {
    DvrInfFileAdmin admin;
    ASSERT_TRUE(admin.initInfForDrive(0, kIndex));
    DvrRecordingInfo info = sampleInfo();
    add(admin, info, nameOf(1));
    unsigned char buffer[16] = {0};
    // Neither 0 nor a length used here, so that the 0 expected below must have been written by the
    // call.
    unsigned stored = 99;
    ASSERT_TRUE(admin.fetchUIAssociatedData(0, 1, 16, buffer, stored));
    EXPECT_EQ(0u, stored);
    const unsigned char data[] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(admin.storeUIAssociatedData(0, 1, nameOf(1).c_str(), data, sizeof data));
    ASSERT_TRUE(admin.fetchUIAssociatedData(0, 1, 4, buffer, stored));
    // The stored length is reported in full, 6, although the buffer took 4 bytes. A caller can
    // tell from it that the data was cut, and must not take it as the count of bytes copied.
    EXPECT_EQ(6u, stored);
    EXPECT_EQ(0, std::memcmp(buffer, data, 4));
    EXPECT_EQ(0, buffer[4]);
    admin.closeInfForDrive(0);
    {
        std::fstream f(indexPath(), std::ios::binary | std::ios::in | std::ios::out);
        // The associated data lies in the second half of the block, from byte 16384. One changed
        // byte there makes the whole area unreadable instead of returning altered data.
        f.seekp(32768 + 16384 + 5);
        f.put('X');
    }
    EXPECT_FALSE(admin.fetchUIAssociatedData(0, 1, 16, buffer, stored));
}

TEST_F(DvrInfFileAdminTest, TheIndexIsRebuiltFromTheBackupsAndBadBackupsAreDropped) {
    {
        DvrInfFileAdmin admin;
        ASSERT_TRUE(admin.initInfForDrive(0, kIndex));
        for (unsigned s = 1; s <= 3; ++s) {
            DvrRecordingInfo info = sampleInfo(s);
            add(admin, info, nameOf(s));
        }
        const unsigned char data[] = {7, 7};
        ASSERT_TRUE(admin.storeUIAssociatedData(0, 1, nameOf(1).c_str(), data, 2));
        admin.closeInfForDrive(0);
    }
    // The third backup lost a byte; the index itself is gone.
    std::string third = platformPath(backup(nameOf(3), "INF").c_str());
    // An INF backup is 16384 bytes long, half a block, so this is one byte short.
    ASSERT_EQ(0, truncate(third.c_str(), 16383));
    ASSERT_EQ(0, unlink(indexPath().c_str()));

    DvrInfFileAdmin admin;
    ArrayOfDvrRecordingRef refs;
    ASSERT_TRUE(admin.initInfForDrive(0, kIndex));
    int result = admin.buildRecordingIndex(0, refs, true, true);
    int steps = 1;
    // The bound makes a rebuild that never finishes fail the test instead of hanging it.
    while (result == 1 && steps < 100) {
        result = admin.buildRecordingIndex(0, refs, false, true);
        ++steps;
    }
    ASSERT_EQ(2, result);
    ASSERT_EQ(2u, refs.size());
    EXPECT_STREQ(nameOf(1).c_str(), refs[0].uniqueName);
    EXPECT_STREQ(nameOf(2).c_str(), refs[1].uniqueName);
    // This admin object is new, so its ids start at 2 again, in the order of the names.
    EXPECT_EQ(2, refs[0].id);
    EXPECT_EQ(3, refs[1].id);
    EXPECT_FALSE(exists(backup(nameOf(3), "INF").c_str()));
    unsigned char buffer[4];
    unsigned stored = 0;
    ASSERT_TRUE(admin.fetchUIAssociatedData(0, refs[0].infBlock, 4, buffer, stored));
    EXPECT_EQ(2u, stored);
    ASSERT_TRUE(admin.fetchUIAssociatedData(0, refs[1].infBlock, 4, buffer, stored));  // no ADF backup: an empty area
    EXPECT_EQ(0u, stored);
    admin.closeInfForDrive(0);
    std::map<std::string, std::string> read = readIndex(indexPath());
    EXPECT_EQ("0", read["exit"]);
    EXPECT_EQ("", read["block3.magic"]);  // the blanked block of the bad backup
}

TEST_F(DvrInfFileAdminTest, AnUpdateReplacesTheBackupInOneRenameSoACutKeepsTheOldOneWhole) {
    DvrInfFileAdmin admin;
    ASSERT_TRUE(admin.initInfForDrive(0, kIndex));
    DvrRecordingInfo info = sampleInfo();
    std::string name = nameOf(1);
    add(admin, info, name);
    info.setEventName("Renamed");
    // The call takes the name as a writable char pointer, which c_str() would not give.
    ASSERT_TRUE(admin.updateRecordingInfEntry(0, 1, info, &name[0]));
    // The new backup is first written under this name and then renamed over the old one, so
    // nothing may be left under it.
    EXPECT_FALSE(exists((backup(name, "INF") + ".NEW").c_str()));
    admin.closeInfForDrive(0);
    std::map<std::string, std::string> read = readIndex(indexPath());
    EXPECT_EQ("Renamed", read[name + "B.INF.event"]);
    EXPECT_EQ("Renamed", read["block1.event"]);

    // A cut while the next backup was written: its temporary file is torn, the backup whole.
    std::string temporary = platformPath((backup(name, "INF") + ".NEW").c_str());
    std::ofstream(temporary, std::ios::binary).write("RRR", 3);
    // With the index gone, the name "Renamed" can come from the backup alone.
    ASSERT_EQ(0, unlink(indexPath().c_str()));
    DvrInfFileAdmin fresh;
    ArrayOfDvrRecordingRef refs;
    ASSERT_TRUE(fresh.initInfForDrive(0, kIndex));
    int result = fresh.buildRecordingIndex(0, refs, true, true);
    while (result == 1) result = fresh.buildRecordingIndex(0, refs, false, true);
    ASSERT_EQ(2, result);
    // The torn .NEW file must neither count as a recording nor spoil the whole backup beside it.
    ASSERT_EQ(1u, refs.size());
    DvrRecordingInfo back;
    DOREVO_RecordParams params;
    char stored[84];
    ASSERT_TRUE(fresh.getRecordingInfEntry(0, refs[0].infBlock, back, params, stored));
    EXPECT_STREQ("Renamed", back.eventName);
}

}  // namespace dvrinffileadmintest
