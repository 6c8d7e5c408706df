// The media file reader on a USB stick that quolt-usb plugs in, holding a tree that the test's
// python peer makes: each query kind lists exactly what os.walk finds under the skip and type
// rules; batches, maximum, stop and acknowledgement follow the consumer protocol; audio entries
// carry the tag texts with numbered genres named; walks end on link loops, depth and a refused
// sub-folder request.
#include "ivra/AnyMediaFileReaderEventsObserver.h"
#include "ivra/CoreAnyFileInfo.h"
#include "ivra/CoreDirectoryListEntry.h"
#include "ivra/IVRAFilePath.h"
#include "media/CoreFileTypeHelper.h"
#include "media/MediaFileReader.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/porting/system/PortingTestSupport.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// Guards s_drive, which detected writes and SetUp reads; s_changed wakes the wait in SetUp.
std::mutex s_lock;
std::condition_variable s_changed;
// -1 means that no stick has been reported yet. Drive 0 is a real drive, which is why SetUp waits
// for a value of 0 or more.
int s_drive = -1;

// Only a connected status stores a drive. Other reports still wake the waiter, which tests s_drive
// again and goes back to waiting.
void detected(void*, ZAZ_RemovableDeviceStatus status, const char*, ZAZ_RemovableDeviceType, uint8_t drive, fs_type_t) {
    std::lock_guard<std::mutex> hold(s_lock);
    if (status == ZAZ_REMOVABLE_CONNECTED) s_drive = drive;
    s_changed.notify_all();
}

// Takes each batch as the media browser would and records the events in order.
class Consumer : public AnyMediaFileReaderEventsObserver {
public:
    // With release false the consumer takes a batch but does not acknowledge it, which leaves the
    // reader waiting when it wants to announce the next one.
    explicit Consumer(MediaFileReader& reader, bool release = true) : m_reader(reader), m_release(release) {}

    void mediaFileReadProgressEvent() override {
        int count = 0;
        // The entries belong to the reader's buffer, so they are copied into m_entries before
        // fileReadFromBufferCompleted hands the buffer back.
        CoreDirectoryListEntry* entries = m_reader.getBuffer(count);
        std::lock_guard<std::mutex> hold(m_lock);
        for (int i = 0; i < count && entries != nullptr; ++i) m_entries.push_back(entries[i]);
        // The count is part of the event text, so an empty batch shows up as "progress 0" and can
        // be told from no batch at all.
        m_events.push_back("progress " + std::to_string(count));
        m_changed.notify_all();
        if (m_release) m_reader.fileReadFromBufferCompleted();
    }
    void mediaFileReadCompletedEvent() override { add("completed"); }
    void mediaFileReadStopCompletedEvent() override { add("stopped"); }

    // Waits (generously) until the last event is the given one.
    bool waitFor(const std::string& event, size_t count = 1) {
        std::unique_lock<std::mutex> hold(m_lock);
        // Gives up with false after 60 seconds, so a lost event fails the test instead of hanging
        // it.
        return m_changed.wait_for(hold, std::chrono::seconds(60), [&] {
            // Counts the event wherever it stands in the record, not just at the end. An old
            // "completed" would therefore satisfy a new wait at once, so the record has to be
            // cleared before the next query starts.
            size_t n = 0;
            for (const std::string& e : m_events) n += e == event;
            return n >= count;
        });
    }
    // Returns a copy made under the lock, so a test can walk it while further callbacks append to
    // the record.
    std::vector<std::string> events() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_events;
    }
    std::vector<CoreDirectoryListEntry> entries() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_entries;
    }
    void clear() {
        std::lock_guard<std::mutex> hold(m_lock);
        m_events.clear();
        m_entries.clear();
    }

private:
    void add(const char* event) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_events.push_back(event);
        m_changed.notify_all();
    }

    MediaFileReader& m_reader;
    bool m_release;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
    std::vector<CoreDirectoryListEntry> m_entries;
};

// The stick-relative path of an entry listed from the query path "USB".
std::string relative(const CoreDirectoryListEntry& entry) {
    std::string folder = entry.path.charArray();
    // "USB" has three characters and gives no folder part. "USB/music" is cut after its fourth
    // character to "music", so the entry "Genre 17.mp3" becomes "music/Genre 17.mp3".
    std::string rest = folder.size() > 3 ? folder.substr(4) + "/" : "";
    return rest + entry.name.charArray();
}

// Gives each test a plugged stick, its root in m_osRoot and the expected listings in m_expected.
// The tree has to exist before the plug, and the drive must be known before the expectations can
// be made, since these depend on the mounted path.
class StickReader : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        zaz_fs_set_initialised(true);
        makeFolder("/stick");
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_MEDIA_PEERS) + "/media_tree.py", "make '" + path("/stick") + "'"));
        {
            std::lock_guard<std::mutex> hold(s_lock);
            // s_drive outlives a test, so a drive left by the previous one would end the wait
            // below too early. The reset comes before the detection starts, or it could wipe out a
            // fresh report.
            s_drive = -1;
        }
        std::string plug = "quolt-usb plug sdb '" + path("/stick") + "'";
        ASSERT_EQ(0, system(plug.c_str()));
        ASSERT_TRUE(ZAZ_RemovableDeviceInit(nullptr, detected));
        std::unique_lock<std::mutex> hold(s_lock);
        // The predicate is tested before sleeping, so a report that arrived before this line is
        // not missed. The lock then stays held to the end of SetUp, which covers the read of
        // s_drive below.
        ASSERT_TRUE(s_changed.wait_for(hold, std::chrono::seconds(30), [] { return s_drive >= 0; }));
        IVRAFilePath root(s_drive, 'a');
        m_osRoot = root.getRawPath();
        while (!m_osRoot.empty() && m_osRoot.back() == '/') m_osRoot.pop_back();
        char platform[ZAZ_FS_PATH_SIZE];
        // The peer is a separate process and is given the platform's form of the path. The slash
        // trimmed above is put back, because the bare root is only the drive specification.
        ASSERT_EQ(ZAZ_FS_OK, ZAZ_FsFilespecToPlatformPath((m_osRoot + "/").c_str(), platform));
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_MEDIA_PEERS) + "/media_tree.py",
                                  "expect '" + path("/stick") + "' '" + platform + "' '" + path("/expected.tsv") + "' " +
                                      (m_osRoot == "0,a:" ? "internal" : "removable")));
        std::ifstream in(path("/expected.tsv"));
        std::string line;
        while (std::getline(in, line)) {
            size_t tab = line.find('\t');
            // A line is a key, a tab and a path. Only the first tab splits it, lines without a tab
            // are skipped, and the set folds repeated paths into one.
            if (tab != std::string::npos) m_expected[line.substr(0, tab)].insert(line.substr(tab + 1));
        }
        m_types.addStandardTypes();
    }
    void TearDown() override {
        // Undoes SetUp in reverse: removable devices first, then the file system, then the root
        // folder that holds the stick.
        zaz_removable_stop();
        zaz_fs_set_initialised(false);
        PortingRootTest::TearDown();
    }

    // Runs one query to its end and returns the paths as a set, so neither the order of entries
    // nor a duplicate shows in a comparison. The batches stay in the consumer for closer checks
    // until the next call clears them.
    std::set<std::string> list(MediaFileReader& reader, Consumer& consumer, MediaFileType kind, bool recursive) {
        consumer.clear();
        // The query path has to be "USB", as relative cuts off exactly that prefix. EXPECT is used
        // because gtest's ASSERT macros cannot return from a function that yields a value.
        EXPECT_TRUE(reader.startQuery("USB", m_osRoot.c_str(), recursive, kind, nullptr, 1, nullptr));
        EXPECT_TRUE(consumer.waitFor("completed"));
        std::set<std::string> paths;
        for (const CoreDirectoryListEntry& entry : consumer.entries()) paths.insert(relative(entry));
        return paths;
    }

    std::string m_osRoot;
    // Keyed by the number of the media file type as text, plus "top" for the listing without the
    // walk.
    std::map<std::string, std::set<std::string>> m_expected;
    // Readers are given a pointer to this helper. They are locals of the test bodies, so the
    // fixture's member outlives them.
    CoreFileTypeHelper m_types;
};

TEST_F(StickReader, EveryQueryKindListsWhatOsWalkFinds) {
    MediaFileReader reader;
    reader.setListingWait(0);
    ASSERT_TRUE(reader.initialise());
    Consumer consumer(reader);
    ASSERT_TRUE(reader.attach(consumer));
    reader.setFileTypeHelper(&m_types);
    // A missing key reads as an empty set, so without this check an empty expectation file could
    // match a reader that lists nothing.
    ASSERT_FALSE(m_expected["16"].empty());
    for (MediaFileType kind : {MEDIA_FILE_PICTURE, MEDIA_FILE_AUDIO, MEDIA_FILE_VIDEO, MEDIA_FILE_FOLDER, MEDIA_FILE_KIND_5, MEDIA_FILE_SUBTITLE,
                               MEDIA_FILE_KIND_13, MEDIA_FILE_UNKNOWN, MEDIA_FILE_ALL}) {
        SCOPED_TRACE(int(kind));
        // The keys are the enumerators' numeric values, so a renumbered MediaFileType needs the
        // same change in media_tree.py.
        EXPECT_EQ(m_expected[std::to_string(int(kind))], list(reader, consumer, kind, true));
    }
    // Without the walk: the top folder's folders (as kind 4) and its accepted files.
    EXPECT_EQ(m_expected["top"], list(reader, consumer, MEDIA_FILE_ALL, false));
    // The consumer still holds the listing made without the walk, because list clears only when it
    // starts.
    for (const CoreDirectoryListEntry& entry : consumer.entries()) {
        if (std::string(entry.name.charArray()) == "music") EXPECT_EQ(MEDIA_FILE_FOLDER, entry.kind);
        if (std::string(entry.name.charArray()) == "top picture.jpg") EXPECT_EQ(MEDIA_FILE_PICTURE, entry.kind);
    }
    // The link back up and the folders too deep for the file system's paths were left out.
    EXPECT_GE(reader.foldersLeftOut(), 1u);
    // Without a type helper every file is of unknown kind.
    reader.setFileTypeHelper(nullptr);
    // A query for all kinds thus leaves out files of unknown kind, and a recursive one does not
    // list the folders it walks through either.
    EXPECT_TRUE(list(reader, consumer, MEDIA_FILE_ALL, true).empty());
}

TEST_F(StickReader, BatchesOfTheInformCountUpToTheMaximum) {
    MediaFileReader reader;
    reader.setListingWait(0);
    ASSERT_TRUE(reader.initialise());
    Consumer consumer(reader);
    ASSERT_TRUE(reader.attach(consumer));
    reader.setFileTypeHelper(&m_types);
    reader.setMaxFileCount(25);
    list(reader, consumer, MEDIA_FILE_ALL, true);
    // No inform count has been set yet, so this also pins the default of 10: 25 files arrive as
    // 10, 10 and a rest of 5. The tree must hold at least 25 accepted files.
    EXPECT_EQ((std::vector<std::string>{"progress 10", "progress 10", "progress 5", "completed"}), consumer.events());
    EXPECT_EQ(25u, consumer.entries().size());
    // Exactly 20: the completion batch is empty but still announced.
    reader.setMaxFileCount(20);
    list(reader, consumer, MEDIA_FILE_ALL, true);
    EXPECT_EQ((std::vector<std::string>{"progress 10", "progress 10", "progress 0", "completed"}), consumer.events());
    // The inform count changes only to 2 or more.
    reader.setFileInformCount(1);
    // Six files in a single batch show that the count of 1 was ignored; had it been taken, there
    // would be six batches of one.
    reader.setMaxFileCount(6);
    list(reader, consumer, MEDIA_FILE_ALL, true);
    EXPECT_EQ((std::vector<std::string>{"progress 6", "completed"}), consumer.events());
    reader.setFileInformCount(4);
    list(reader, consumer, MEDIA_FILE_ALL, true);
    // Six files at four a batch leave two for the completion batch.
    EXPECT_EQ((std::vector<std::string>{"progress 4", "progress 2", "completed"}), consumer.events());
}

TEST_F(StickReader, AStopWhileTheReaderWaitsReleasesItAtOnce) {
    MediaFileReader reader;
    reader.setListingWait(0);
    ASSERT_TRUE(reader.initialise());
    // This consumer does not acknowledge, so the reader is stuck after its first batch of 10.
    Consumer consumer(reader, false);
    ASSERT_TRUE(reader.attach(consumer));
    reader.setFileTypeHelper(&m_types);
    ASSERT_TRUE(reader.startQuery("USB", m_osRoot.c_str(), true, MEDIA_FILE_ALL, nullptr, 1, nullptr));
    // The first batch passes; the second waits for a consumer that never takes it.
    ASSERT_TRUE(consumer.waitFor("progress 10"));
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(reader.stopQuery(true));
    ASSERT_TRUE(consumer.waitFor("stopped"));
    // waitFor alone would accept anything up to 60 seconds, so this separate limit is what shows
    // that the stop did not sit out a long wait.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // A stopped query ends with "stopped" alone: the pending second batch is dropped and no
    // "completed" follows.
    EXPECT_EQ((std::vector<std::string>{"progress 10", "stopped"}), consumer.events());
    // Starts at -1 so that the 0 checked below must have been written by getBuffer.
    int count = -1;
    EXPECT_EQ(nullptr, reader.getBuffer(count));
    EXPECT_EQ(0, count);
    // The reader takes the next query normally.
    Consumer second(reader);
    // The first consumer would leave the next query's batches without acknowledgement, so it is
    // detached before the second takes its place.
    reader.detach(consumer);
    ASSERT_TRUE(reader.attach(second));
    reader.setMaxFileCount(3);
    list(reader, second, MEDIA_FILE_PICTURE, true);
    EXPECT_EQ((std::vector<std::string>{"progress 3", "completed"}), second.events());
    // A stop while idle only acknowledges.
    ASSERT_TRUE(reader.stopQuery(true));
    // list cleared the record before its query, so the "stopped" seen here can only come from the
    // stop just requested.
    EXPECT_TRUE(second.waitFor("stopped"));
}

TEST_F(StickReader, AudioEntriesCarryTheirTagsWithNumberedGenresNamed) {
    MediaFileReader reader;
    reader.setListingWait(0);
    ASSERT_TRUE(reader.initialise());
    Consumer consumer(reader);
    ASSERT_TRUE(reader.attach(consumer));
    reader.setFileTypeHelper(&m_types);
    consumer.clear();
    // The query path and the OS path are separate arguments and both must name the same folder.
    // Entries return them unchanged in path and osPath, which is checked below.
    ASSERT_TRUE(reader.startQuery("USB/music", (m_osRoot + "/music").c_str(), false, MEDIA_FILE_AUDIO, nullptr, 1, nullptr));
    ASSERT_TRUE(consumer.waitFor("completed"));
    struct Expected {
        const char* title;
        const char* genre;
    };
    // 300 is more than a byte holds: less 256 it is 44, the number of Space. 200 lies beyond the
    // last named genre, 147, and stays as the text "(200)".
    const std::map<std::string, Expected> table = {
        {"Genre 17.mp3", {"Seventeen", "Rock"}},
        {"Genre 17 named.MP3", {"Seventeen named", "Rock"}},
        {"Genre 300.Mp3", {"Three hundred", "Space"}},
        {"Genre 200.mp3", {"Two hundred", "(200)"}},
        {"Plain genre.mp3", {"Plain", "Jazz"}},
    };
    std::vector<CoreDirectoryListEntry> entries = consumer.entries();
    // The five files of the table and untagged.mp3. A file with any other name would make table.at
    // throw and so fail the test.
    ASSERT_EQ(6u, entries.size());
    for (const CoreDirectoryListEntry& entry : entries) {
        std::string name = entry.name.charArray();
        SCOPED_TRACE(name);
        EXPECT_EQ(MEDIA_FILE_AUDIO, entry.kind);
        EXPECT_EQ(std::string("USB/music"), entry.path.charArray());
        EXPECT_EQ(m_osRoot + "/music", entry.osPath.charArray());
        struct stat file;
        ASSERT_EQ(0, stat(path("/stick/music/" + name).c_str(), &file));
        // Sizes are whole KiB rounded down, so a file of 1,023 bytes counts as 0.
        EXPECT_EQ(uint64_t(file.st_size) >> 10, entry.sizeKiB);
        if (name == "untagged.mp3") {
            // A file without tags carries no info object at all, so users of an entry have to test
            // the pointer first.
            EXPECT_EQ(nullptr, entry.fileInfo);
            continue;
        }
        // The info is read after the query has completed, so it must stay valid beyond the
        // acknowledgement of its batch.
        const CoreAudioFileInfo* info = dynamic_cast<const CoreAudioFileInfo*>(entry.fileInfo);
        ASSERT_NE(nullptr, info);
        EXPECT_EQ(std::string(table.at(name).title), info->title().charArray());
        EXPECT_EQ("Artist of " + std::string(table.at(name).title), info->artist().charArray());
        EXPECT_EQ(std::string(table.at(name).genre), info->genre().charArray());
        // 40 frames of 1152 samples at 44.1 kHz by their bit rate: 16,680 bytes at 16 kB/s.
        EXPECT_EQ(1u, info->duration());
    }
}

// A reader whose own queue refuses every sub-folder request.
class RefusingReader : public MediaFileReader {
protected:
    // The query itself does not pass through here: startQuery still succeeds below, and only the
    // requests for sub-folders are refused.
    bool postToSelf(AnyMessage*) override { return false; }
};

TEST_F(StickReader, ARefusedSubFolderRequestEndsTheWalkWithItsCompletion) {
    RefusingReader reader;
    reader.setListingWait(0);
    ASSERT_TRUE(reader.initialise());
    Consumer consumer(reader);
    ASSERT_TRUE(reader.attach(consumer));
    reader.setFileTypeHelper(&m_types);
    consumer.clear();
    ASSERT_TRUE(reader.startQuery("USB", m_osRoot.c_str(), true, MEDIA_FILE_ALL, nullptr, 1, nullptr));
    ASSERT_TRUE(consumer.waitFor("completed"));
    std::vector<std::string> events = consumer.events();
    ASSERT_FALSE(events.empty());
    // How many batches come before the end depends on the top folder, so only the last event is
    // fixed.
    EXPECT_EQ("completed", events.back());
    // The reader is idle again and lists the next query.
    consumer.clear();
    ASSERT_TRUE(reader.startQuery("USB/many", (m_osRoot + "/many").c_str(), true, MEDIA_FILE_ALL, nullptr, 1, nullptr));
    ASSERT_TRUE(consumer.waitFor("completed"));
    // Sub-folder requests are still refused, so all 30 entries come from the folder itself, even
    // with a recursive query.
    EXPECT_EQ(30u, consumer.entries().size());
}

TEST_F(StickReader, AStartBeyondTheLongestSpecificationIsRefused) {
    MediaFileReader reader;
    ASSERT_TRUE(reader.initialise());
    // The name alone has 2,100 characters, so the length of the drive part does not matter. The
    // refusal comes as the return value of startQuery, not as an event.
    std::string tooLong = m_osRoot + "/" + std::string(2100, 'x');
    EXPECT_FALSE(reader.startQuery("USB", tooLong.c_str(), true, MEDIA_FILE_ALL, nullptr, 1, nullptr));
    EXPECT_FALSE(reader.startQuery("USB", nullptr, true, MEDIA_FILE_ALL, nullptr, 1, nullptr));
}

TEST(CoreFileTypeHelper, TypesByExtension) {
    CoreFileTypeHelper types;
    types.addStandardTypes();
    // Registered on purpose to show that an extension cannot turn a file into a folder: "x.dir" is
    // still expected to be unknown.
    types.addFileType(MEDIA_FILE_FOLDER, "DIR");
    // Case is ignored and the last dot decides, so "a.b.JPEG" is a picture. A name that starts
    // with its only dot or ends in one has no extension.
    const std::pair<const char*, MediaFileType> cases[] = {
        {"song.mp3", MEDIA_FILE_AUDIO},     {"SONG.Mp3", MEDIA_FILE_AUDIO},   {"a.b.JPEG", MEDIA_FILE_PICTURE},
        {"film.mkv", MEDIA_FILE_VIDEO},     {"film.srt", MEDIA_FILE_SUBTITLE}, {".mp3", MEDIA_FILE_UNKNOWN},
        {"mp3.", MEDIA_FILE_UNKNOWN},       {"noextension", MEDIA_FILE_UNKNOWN}, {"x.dir", MEDIA_FILE_UNKNOWN},
        {"clip.ts", MEDIA_FILE_VIDEO},      {"", MEDIA_FILE_UNKNOWN},
    };
    for (const auto& c : cases) EXPECT_EQ(c.second, types.parseAndSetType(c.first)) << c.first;
    // Starts without the standard types, so both results come from the two registrations alone.
    // They are given in capitals and match lower-case names.
    CoreFileTypeHelper five;
    five.addFileType(MEDIA_FILE_KIND_5, "XYZ");
    five.addFileType(MEDIA_FILE_KIND_13, "ABC");
    EXPECT_EQ(MEDIA_FILE_KIND_5, five.parseAndSetType("f.xyz"));
    EXPECT_EQ(MEDIA_FILE_KIND_13, five.parseAndSetType("f.abc"));
}

}  // namespace
