// The application's record of a recording against a python struct peer (both directions), the
// upgrade table (versions 1, 0x10, 0x11, 0x12 and a foreign magic), a recording without a record
// (defaults stored) beside one whose record cannot be read (protected in memory, nothing
// written), CRIDs cut on a character boundary, and the watershed test as a table.
#include "app/AppRecordings.h"

#include "slx/guide/IVRAReminder.h"
#include "tests/support/PythonPeer.h"
#include "utilities/DateTime.h"
#include "utilities/os/quolt_root.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The DVR's associated data as a map of recording ids; a read of an id in `failing` fails.
class MemoryStore : public AnyAppRecordingStore {
public:
    ReadResult readAssociatedData(int id, unsigned char* buffer, unsigned length) override {
        ++reads;
        if (failing) return READ_FAILED;
        auto found = records.find(id);
        if (found == records.end()) return READ_NO_DATA;
        std::memcpy(buffer, found->second.data(), std::min<size_t>(length, found->second.size()));
        return READ_OK;
    }
    bool writeAssociatedData(int id, const unsigned char* data, unsigned length) override {
        ++writes;
        records[id].assign(data, data + length);
        return true;
    }
    std::map<int, std::vector<unsigned char>> records;
    bool failing = false;
    int reads = 0;
    int writes = 0;
};

std::string peer() { return std::string(QUOLT_APP_PEERS) + "/app_recording_data.py"; }

std::map<std::string, std::string> readByPython(const std::vector<unsigned char>& bytes) {
    const std::string in = quoltRootPath("/record.bin");
    const std::string out = quoltRootPath("/record.txt");
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::map<std::string, std::string> fields;
    if (!runPythonPeer(peer(), "read " + in + " " + out)) return fields;
    std::ifstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return fields;
}

std::vector<unsigned char> packedByPython(const std::map<std::string, std::string>& fields) {
    const std::string in = quoltRootPath("/fields.txt");
    const std::string out = quoltRootPath("/packed.bin");
    {
        std::ofstream lines(in);
        for (const auto& field : fields) lines << field.first << "=" << field.second << "\n";
    }
    if (!runPythonPeer(peer(), "write " + in + " " + out)) return {};
    std::ifstream bytes(out, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(bytes), std::istreambuf_iterator<char>());
}

TEST(AppRecordingData, PackedRecordReadsTheSameInPython) {
    AppRecordingData record;
    record.setResumePosition(1234);
    record.setFreeToView(false);
    record.setWatched(true);
    record.setBookmark(0, 60);
    record.setBookmark(19, -5);
    record.setSeriesCridCount(7);
    record.setSeriesCrid(0, "crid://bbc.co.uk/series1");
    record.setSeriesCrid(4, "crid://bbc.co.uk/series5");
    record.setProgrammeCrid("crid://bbc.co.uk/prog");
    record.setSplitEvent(true);
    const std::vector<unsigned char> bytes(record.bytes(), record.bytes() + AppRecordingData::SIZE);
    auto fields = readByPython(bytes);
    ASSERT_FALSE(fields.empty()) << "the python peer refused the record";
    EXPECT_EQ("0x6ac0ff11", fields["magic"]);
    EXPECT_EQ("1234", fields["resume"]);
    EXPECT_EQ("0", fields["free"]);
    EXPECT_EQ("1", fields["deletable"]);
    EXPECT_EQ("1", fields["watched"]);
    EXPECT_EQ("0", fields["reserved"]);
    EXPECT_EQ("60", fields["bookmark0"]);
    EXPECT_EQ("0", fields["bookmark1"]);
    EXPECT_EQ("-5", fields["bookmark19"]);
    EXPECT_EQ("7", fields["seriescount"]);
    EXPECT_EQ("crid://bbc.co.uk/series1", fields["series0"]);
    EXPECT_EQ("", fields["series1"]);
    EXPECT_EQ("crid://bbc.co.uk/series5", fields["series4"]);
    EXPECT_EQ("crid://bbc.co.uk/prog", fields["programme"]);
    EXPECT_EQ("0", fields["seriesbooked"]);
    EXPECT_EQ("1", fields["split"]);
}

TEST(AppRecordingData, LongCridIsCutOnACharacterBoundary) {
    AppRecordingData record;
    const std::string crid = "crid://" + std::string(119, 'a') + "\xC3\xA9" + "tail";  // the 2-byte character at 126-127
    ASSERT_EQ(132u, crid.size());
    record.setProgrammeCrid(crid);
    record.setSeriesCrid(4, crid);
    EXPECT_EQ(126u, record.programmeCrid().size());
    EXPECT_EQ(crid.substr(0, 126), record.seriesCrid(4));
    EXPECT_EQ(0, record.bytes()[AppRecordingData::OFFSET_SERIES_BOOKED]) << "nothing written past the slot";
    const std::vector<unsigned char> bytes(record.bytes(), record.bytes() + AppRecordingData::SIZE);
    auto fields = readByPython(bytes);
    EXPECT_EQ(crid.substr(0, 126), fields["programme"]);
    EXPECT_EQ("crid://ab", AppRecordingData::cutOnCharacter("crid://ab\xE2\x82\xAC", 11));
    EXPECT_EQ("\xE2\x82\xAC", AppRecordingData::cutOnCharacter("\xE2\x82\xAC" "x", 3));
}

struct UpgradeCase {
    const char* magic;
    bool readAsWritten;   // the fields come back (else the protective record)
    bool written;         // the store is written
    bool watched;
    bool bookmarksKept;
    bool cridsKept;
};

TEST(AppRecordings, UpgradeTable) {
    const UpgradeCase cases[] = {
        {"0x6ac0ff01", true, true, true, false, false},   // version 1: watched, no bookmarks, no CRIDs
        {"0x6ac0ff10", true, true, false, true, false},   // 0x10 keeps its bookmarks
        {"0x6ac0ff11", true, false, false, true, true},   // current: as read, nothing written
        {"0x6ac0ff12", true, true, false, true, false},   // a later version loses its CRID fields
        {"0x12345611", false, false, false, false, false} // foreign magic: discarded, nothing written
    };
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.magic);
        MemoryStore store;
        store.records[3] = packedByPython({{"magic", c.magic}, {"resume", "300"}, {"free", "0"}, {"deletable", "0"}, {"watched", "0"},
                                           {"bookmark2", "90"}, {"seriescount", "2"}, {"series0", "crid://a/s"},
                                           {"programme", "crid://a/p"}, {"seriesbooked", "1"}, {"split", "1"}});
        ASSERT_EQ(868u, store.records[3].size());
        AppRecordings recordings(store, nullptr);
        const AppRecordingData record = recordings.getRecordingData(3);
        EXPECT_EQ(0x6AC0FF11u, record.magicAndVersion());
        EXPECT_EQ(c.written ? 1 : 0, store.writes);
        EXPECT_FALSE(record.isFreeToView()) << "kept, or protective";
        EXPECT_FALSE(record.isDeletable()) << "kept, or protective";
        if (!c.readAsWritten) {
            EXPECT_EQ(0, record.resumePosition());
            EXPECT_EQ(0, record.bookmark(2));
            EXPECT_EQ("", record.programmeCrid());
            continue;
        }
        EXPECT_EQ(300, record.resumePosition());
        EXPECT_EQ(c.watched, record.isWatched());
        EXPECT_EQ(c.bookmarksKept ? 90 : 0, record.bookmark(2));
        EXPECT_EQ(c.cridsKept ? "crid://a/p" : "", record.programmeCrid());
        EXPECT_EQ(c.cridsKept ? "crid://a/s" : "", record.seriesCrid(0));
        EXPECT_EQ(c.cridsKept ? 2u : 0u, record.seriesCridCount());
        EXPECT_EQ(c.cridsKept, record.isSeriesBooked());
        EXPECT_EQ(c.cridsKept, record.isSplitEvent());
        if (c.written) {
            auto fields = readByPython(store.records[3]);
            EXPECT_EQ("0x6ac0ff11", fields["magic"]);
            EXPECT_EQ("300", fields["resume"]);
            EXPECT_EQ(c.cridsKept ? "crid://a/p" : "", fields["programme"]);
        }
    }
}

TEST(AppRecordings, NoRecordYetStoresTheDefaults) {
    MemoryStore store;
    AppRecordings recordings(store, nullptr);
    const AppRecordingData record = recordings.getRecordingData(8);
    EXPECT_TRUE(record.isFreeToView());
    EXPECT_TRUE(record.isDeletable());
    EXPECT_FALSE(record.isWatched());
    ASSERT_EQ(1, store.writes);
    auto fields = readByPython(store.records[8]);
    EXPECT_EQ("0x6ac0ff11", fields["magic"]);
    EXPECT_EQ("1", fields["free"]);
    EXPECT_EQ("1", fields["deletable"]);
}

TEST(AppRecordings, FailedReadProtectsAndKeepsTheStoredRecord) {
    MemoryStore store;
    AppRecordings recordings(store, nullptr);
    AppRecordingData locked;
    locked.setFreeToView(false);
    locked.setDeletable(false);
    locked.setBookmark(0, 42);
    ASSERT_TRUE(recordings.saveRecordingData(5, locked));
    const std::vector<unsigned char> stored = store.records[5];

    store.failing = true;
    const AppRecordingData during = recordings.getRecordingData(5);
    EXPECT_FALSE(during.isFreeToView()) << "the PIN is needed";
    EXPECT_FALSE(during.isDeletable());
    EXPECT_EQ(1, store.writes) << "nothing written on a failed read";
    EXPECT_EQ(stored, store.records[5]);

    store.failing = false;
    const AppRecordingData after = recordings.getRecordingData(5);
    EXPECT_EQ(42, after.bookmark(0));
    EXPECT_FALSE(after.isDeletable());
}

TEST(AppRecordings, NoDvrMeansEveryReadFails) {
    DvrAppRecordingStore store(nullptr);
    AppRecordings recordings(store, nullptr);
    EXPECT_FALSE(recordings.getRecordingData(1).isDeletable());
    EXPECT_FALSE(recordings.saveRecordingData(1, AppRecordingData()));
}

struct WatershedCase {
    unsigned startDay, startHour, startMinute, endDay, endHour, endMinute;
    int from, to;
    bool overlaps;
};

TEST(AppRecordings, WatershedTable) {
    const WatershedCase cases[] = {
        {10, 20, 30, 10, 21, 30, 21 * 60, 5 * 60 + 30, true},   // into a wrapping period
        {10, 6, 0, 10, 7, 0, 21 * 60, 5 * 60 + 30, false},      // morning, clear of it
        {10, 4, 0, 10, 5, 0, 21 * 60, 5 * 60 + 30, true},       // before its end
        {10, 23, 0, 11, 1, 0, 21 * 60, 5 * 60 + 30, true},      // across midnight
        {10, 12, 0, 10, 13, 0, 12 * 60 + 30, 14 * 60, true},    // plain period, inside
        {10, 10, 0, 10, 11, 0, 12 * 60 + 30, 14 * 60, false},   // plain period, before it
        {10, 15, 0, 10, 16, 0, 12 * 60 + 30, 14 * 60, false},   // plain period, after it
        {10, 12, 0, 10, 13, 0, 12 * 60, 12 * 60, false},        // no period
    };
    for (const WatershedCase& c : cases) {
        const DateTime start(2026, 9, c.startDay, c.startHour, c.startMinute, 0);
        const DateTime end(2026, 9, c.endDay, c.endHour, c.endMinute, 0);
        EXPECT_EQ(c.overlaps, AppRecordings::spanOverlapsWatershed(start, end, end.cTime32() - start.cTime32(), c.from, c.to))
            << c.startHour << ":" << c.startMinute << " to " << c.endHour << ":" << c.endMinute;
    }
    // A day or more touches any period that is set.
    const DateTime start(2026, 9, 10, 10, 0, 0);
    EXPECT_TRUE(AppRecordings::spanOverlapsWatershed(start, DateTime(start.cTime32() + 86400), 86400, 12 * 60 + 30, 14 * 60));

    MemoryStore store;
    AppRecordings recordings(store, nullptr);
    recordings.setWatershedPeriod(21 * 60, 5 * 60 + 30);
    IVRAReminder reminder(1, DateTime(2026, 9, 10, 20, 30, 0), DateTime(2026, 9, 10, 21, 30, 0), IVRAReminder::ONCE, IVRAReminder::STYLE_EXACT,
                          Guidance());
    EXPECT_TRUE(recordings.overlapsWatershedPeriod(reminder));
}

}  // namespace
