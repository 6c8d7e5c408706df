// Background copy and move on the porting layer's real file layer, on a stick that quolt-usb
// plugs in (its free space set through the simulated device's "free_kb"): single files and folder
// trees, the space check before each file (an existing destination counts as free), merging into
// a folder that exists, the filter at a move, cancelling from another thread during a large file,
// the report flag that lets through one progress report per state read, and the percent formula.
#include "ivra/IVRABackgroundFileOperation.h"
#include "ivra/IVRAFilePath.h"
#include "ivra/IVRARemovableDeviceInterface.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/porting/system/PortingTestSupport.h"
#include "tests/support/WaitFor.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

namespace backfileoptest {

namespace {

std::mutex s_lock;
std::condition_variable s_changed;
int s_connected = 0;
int s_drive = -1;

void detected(void*, ZAZ_RemovableDeviceStatus status, const char*, ZAZ_RemovableDeviceType, uint8_t drive, fs_type_t) {
    std::lock_guard<std::mutex> hold(s_lock);
    if (status == ZAZ_REMOVABLE_CONNECTED) {
        ++s_connected;
        s_drive = drive;
    }
    s_changed.notify_all();
}

// Counts the reports; optionally reads the state at each progress report, as the UI does.
class Listener : public AnyIVRABackgroundFileOperationListener {
public:
    explicit Listener(std::atomic<int>& progress, std::atomic<int>& finished, std::function<void()> onProgress = nullptr)
        : m_progress(progress), m_finished(finished), m_onProgress(std::move(onProgress)) {}
    void progress() override {
        ++m_progress;
        if (m_onProgress) m_onProgress();
    }
    void finished() override { ++m_finished; }

private:
    std::atomic<int>& m_progress;
    std::atomic<int>& m_finished;
    std::function<void()> m_onProgress;
};

// Excludes ".txt" files.
class NoText : public AnyIVRAFileFilter {
public:
    bool isIncluded(const IVRAFilePath&, const UString& name) override {
        std::string text = name.charArray();
        return text.size() < 4 || text.compare(text.size() - 4, 4, ".txt") != 0;
    }
};

}  // namespace

class BackgroundFileOperation : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        {
            std::lock_guard<std::mutex> hold(s_lock);
            s_connected = 0;
            s_drive = -1;
        }
        zaz_fs_set_initialised(true);
        makeFolder("/stick/src");
        makeFolder("/stick/dst");
        std::string plug = "quolt-usb plug sdb '" + path("/stick") + "'";
        ASSERT_EQ(0, system(plug.c_str()));
        ASSERT_TRUE(ZAZ_RemovableDeviceInit(nullptr, detected));
        std::unique_lock<std::mutex> hold(s_lock);
        ASSERT_TRUE(s_changed.wait_for(hold, std::chrono::seconds(60), [] { return s_connected > 0; }));
        drive = s_drive;
    }
    void TearDown() override {
        zaz_removable_stop();
        zaz_fs_set_initialised(false);
        PortingRootTest::TearDown();
    }
    IVRAFilePath on(const std::string& rest) const { return IVRAFilePath((std::string(IVRAFilePath(drive, 'a').getRawPath()) + rest).c_str()); }
    void writeBytes(const std::string& boxPath, size_t size, char fill = 'q') { writeFile(boxPath, std::string(size, fill)); }
    // The partition's attributes, "key=value" lines, with free_kb replaced.
    void setFreeKb(unsigned kb) {
        std::istringstream lines(readFile("/sys/quolt/block/sdb1"));
        std::string line, kept;
        while (std::getline(lines, line))
            if (line.compare(0, 8, "free_kb=") != 0) kept += line + "\n";
        writeFile("/sys/quolt/block/sdb1", kept + "free_kb=" + std::to_string(kb) + "\n");
    }
    // Runs one operation to its end; the final record.
    IVRAFileOperationDetailedState run(bool move, const char* source, const char* folder, AnyIVRAFileFilter* filter = nullptr) {
        IVRABackgroundFileOperation operation;
        finished = 0;
        progress = 0;
        Listener* listener = new Listener(progress, finished);
        bool started = filter != nullptr ? (move ? operation.startMove(on(source), on(folder), filter, listener)
                                                 : operation.startCopy(on(source), on(folder), filter, listener))
                                         : (move ? operation.startMove(on(source), on(folder), listener) : operation.startCopy(on(source), on(folder), listener));
        EXPECT_TRUE(started);
        EXPECT_TRUE(testsupport::waitFor([&] { return finished.load() == 1; }, 60000));
        IVRAFileOperationDetailedState state;
        operation.getDetailedState(state);
        return state;
    }

    int drive = -1;
    std::atomic<int> progress{0}, finished{0};
};

TEST_F(BackgroundFileOperation, FilesAndTreesAreCopiedByteForByte) {
    writeBytes("/stick/src/empty.mp3", 0);
    writeBytes("/stick/src/song.mp3", 100000, 'm');
    IVRAFileOperationDetailedState state = run(false, "src/empty.mp3", "dst");
    EXPECT_EQ(2, state.state);
    EXPECT_EQ(100, state.percentDone);
    EXPECT_EQ(1, state.filesDone);
    EXPECT_TRUE(exists("/stick/dst/empty.mp3"));
    EXPECT_EQ("", readFile("/stick/dst/empty.mp3"));

    state = run(false, "src/song.mp3", "dst");
    EXPECT_EQ(2, state.state);
    EXPECT_EQ(readFile("/stick/src/song.mp3"), readFile("/stick/dst/song.mp3"));
    EXPECT_TRUE(exists("/stick/src/song.mp3"));
    EXPECT_STREQ(on("src/song.mp3").getRawPath(), state.sourcePath.getRawPath());
    EXPECT_STREQ(on("dst/song.mp3").getRawPath(), state.destinationPath.getRawPath());

    // A tree into a folder that exists already: merged, same-named files overwritten.
    writeBytes("/stick/src/tree/a/one.mp3", 9000, '1');
    writeBytes("/stick/src/tree/a/b/two.mp3", 20000, '2');
    makeFolder("/stick/src/tree/empty");
    writeFile("/stick/dst/tree/a/one.mp3", "old");
    writeFile("/stick/dst/tree/keep.mp3", "kept");
    state = run(false, "src/tree", "dst");
    EXPECT_EQ(2, state.state);
    EXPECT_EQ(2, state.filesDone);
    EXPECT_EQ(readFile("/stick/src/tree/a/one.mp3"), readFile("/stick/dst/tree/a/one.mp3"));
    EXPECT_EQ(readFile("/stick/src/tree/a/b/two.mp3"), readFile("/stick/dst/tree/a/b/two.mp3"));
    EXPECT_TRUE(exists("/stick/dst/tree/empty"));
    EXPECT_EQ("kept", readFile("/stick/dst/tree/keep.mp3"));

    // A folder of empty and excluded files only: 0 KB in all, still completed at 100.
    writeBytes("/stick/src/light/none.mp3", 0);
    writeFile("/stick/src/light/notes.txt", "text");
    state = run(false, "src/light", "dst", new NoText);
    EXPECT_EQ(2, state.state);
    EXPECT_EQ(100, state.percentDone);
    EXPECT_TRUE(exists("/stick/dst/light/none.mp3"));
    EXPECT_FALSE(exists("/stick/dst/light/notes.txt"));

    // A missing source.
    state = run(false, "src/none.mp3", "dst");
    EXPECT_EQ(4, state.state);
}

TEST_F(BackgroundFileOperation, MovesDeleteWhatTheyCopiedAndLeaveExcludedFiles) {
    writeBytes("/stick/src/tree/a/one.mp3", 3000, '1');
    writeFile("/stick/src/tree/a/notes.txt", "n");
    writeBytes("/stick/src/tree/c/two.mp3", 3000, '2');
    writeFile("/stick/src/tree/top.txt", "t");
    IVRAFileOperationDetailedState state = run(true, "src/tree", "dst", new NoText);
    EXPECT_EQ(2, state.state);
    EXPECT_EQ(std::string(3000, '1'), readFile("/stick/dst/tree/a/one.mp3"));
    EXPECT_EQ(std::string(3000, '2'), readFile("/stick/dst/tree/c/two.mp3"));
    EXPECT_FALSE(exists("/stick/dst/tree/a/notes.txt"));
    EXPECT_FALSE(exists("/stick/src/tree/a/one.mp3"));
    EXPECT_FALSE(exists("/stick/src/tree/c"));
    EXPECT_EQ("n", readFile("/stick/src/tree/a/notes.txt"));
    EXPECT_EQ("t", readFile("/stick/src/tree/top.txt"));

    // Without a filter everything goes, the emptied folders too.
    writeBytes("/stick/src/all/x/one.txt", 10);
    writeBytes("/stick/src/all/two.mp3", 10);
    state = run(true, "src/all", "dst");
    EXPECT_EQ(2, state.state);
    EXPECT_FALSE(exists("/stick/src/all"));
    EXPECT_TRUE(exists("/stick/dst/all/x/one.txt"));
    EXPECT_TRUE(exists("/stick/dst/all/two.mp3"));
}

TEST_F(BackgroundFileOperation, TheSpaceCheckCountsTheFileToBeReplaced) {
    struct Case {
        const char* what;
        size_t size;         // bytes of the source
        size_t existing;     // bytes of a destination file of the same name (0: none)
        unsigned freeKb;     // multiples of the simulated partition's 4 KB blocks
        int state;
        unsigned requiredKb, shownFreeKb;
    } cases[] = {
        {"exactly the need free", 40 * 1024, 0, 40, 2, 0, 0},
        {"one kilobyte short", 40 * 1024 + 1, 0, 40, 5, 41, 40},
        {"12 MB over 10 MB with 2 MB free", 12 * 1024 * 1024, 10 * 1024 * 1024, 2048, 2, 0, 0},
        {"12 MB over 10 MB with less than 2 MB free", 12 * 1024 * 1024, 10 * 1024 * 1024, 2044, 5, 12288, 12284},
    };
    for (const Case& c : cases) {
        writeBytes("/stick/src/big.mp3", c.size, 'n');
        if (c.existing != 0)
            writeBytes("/stick/dst/big.mp3", c.existing, 'o');
        else
            unlink(path("/stick/dst/big.mp3").c_str());
        setFreeKb(c.freeKb);
        IVRAFileOperationDetailedState state = run(false, "src/big.mp3", "dst");
        EXPECT_EQ(c.state, state.state) << c.what;
        if (c.state == 5) {
            EXPECT_EQ(c.requiredKb, state.requiredKb) << c.what;
            EXPECT_EQ(c.shownFreeKb, state.freeKb) << c.what;
            // Refused before the destination is touched.
            EXPECT_EQ(c.existing, c.existing != 0 ? readFile("/stick/dst/big.mp3").size() : size_t(0)) << c.what;
            EXPECT_EQ(c.existing != 0, exists("/stick/dst/big.mp3")) << c.what;
        } else {
            EXPECT_EQ(c.size, readFile("/stick/dst/big.mp3").size()) << c.what;
        }
    }
}

// The drive is asked for its free space once per operation and the files copied are counted off
// it: on a sized partition (free space = size less what its files take) a tree that outgrows it
// stops at the first file that no longer fits, with the rest of the tree as the need.
TEST_F(BackgroundFileOperation, ATreeThatOutgrowsTheDriveStopsAtTheFirstFileThatDoesNotFit) {
    writeBytes("/stick/src/grow/a.mp3", 400 * 1024, 'a');
    writeBytes("/stick/src/grow/b.mp3", 400 * 1024, 'b');
    writeBytes("/stick/src/grow/c.mp3", 400 * 1024, 'c');
    // Room for two of the three beside what the stick holds now.
    std::istringstream lines(readFile("/sys/quolt/block/sdb1"));
    std::string line, kept;
    while (std::getline(lines, line))
        if (line.compare(0, 8, "free_kb=") != 0 && line.compare(0, 8, "size_kb=") != 0) kept += line + "\n";
    writeFile("/sys/quolt/block/sdb1", kept + "size_kb=1048576\n");
    unsigned before = IVRAFilePath(drive, 'a').getFreeSpaceOnPartition();
    unsigned used = 1048576 - before;
    writeFile("/sys/quolt/block/sdb1", kept + "size_kb=" + std::to_string(used + 1000) + "\n");
    ASSERT_GE(IVRAFilePath(drive, 'a').getFreeSpaceOnPartition(), 800u);
    IVRAFileOperationDetailedState state = run(false, "src/grow", "dst");
    EXPECT_EQ(5, state.state);
    EXPECT_EQ(2, state.filesDone);
    EXPECT_EQ(400u, state.requiredKb);
    EXPECT_LT(state.freeKb, 400u);
    EXPECT_FALSE(exists("/stick/dst/grow/" + std::string(state.sourcePath.getRawFilename())));
}

TEST_F(BackgroundFileOperation, CancellingDuringALargeFileLeavesNoPartialFile) {
    writeBytes("/stick/src/large.mp3", 8 * 1024 * 1024, 'L');
    IVRABackgroundFileOperation operation;
    std::atomic<int> reports{0}, ends{0};
    std::mutex gate;
    std::condition_variable opened;
    bool reached = false, release = false;
    // The second report (within the file) holds the worker until the cancellation is asked for;
    // every report re-arms the next by reading the state, as the dialog does.
    Listener* listener = new Listener(reports, ends, [&] {
        IVRAFileOperationDetailedState state;
        operation.getDetailedState(state);
        if (reports.load() != 2) return;
        std::unique_lock<std::mutex> hold(gate);
        reached = true;
        opened.notify_all();
        opened.wait(hold, [&] { return release; });
    });
    ASSERT_TRUE(operation.startCopy(on("src/large.mp3"), on("dst"), listener));
    {
        std::unique_lock<std::mutex> hold(gate);
        ASSERT_TRUE(opened.wait_for(hold, std::chrono::seconds(60), [&] { return reached; }));
    }
    std::thread ui([&] { EXPECT_TRUE(operation.cancel()); });
    EXPECT_TRUE(testsupport::waitFor([&] { return operation.isCancelled(); }, 60000));
    {
        std::lock_guard<std::mutex> hold(gate);
        release = true;
        opened.notify_all();
    }
    ui.join();
    EXPECT_EQ(1, ends.load());
    IVRAFileOperationDetailedState state;
    operation.getDetailedState(state);
    EXPECT_EQ(3, state.state);
    EXPECT_FALSE(exists("/stick/dst/large.mp3"));
    EXPECT_TRUE(exists("/stick/src/large.mp3"));
}

TEST_F(BackgroundFileOperation, OneProgressReportUntilTheStateIsRead) {
    writeBytes("/stick/src/tree/one.mp3", 300000, '1');
    writeBytes("/stick/src/tree/two.mp3", 300000, '2');
    IVRAFileOperationDetailedState state = run(false, "src/tree", "dst");
    EXPECT_EQ(2, state.state);
    EXPECT_EQ(1, progress.load());

    // Read at each report, the percent only grows, in whole steps up to 100.
    IVRABackgroundFileOperation operation;
    std::atomic<int> reports{0}, ends{0};
    std::vector<int> percents;
    Listener* listener = new Listener(reports, ends, [&] {
        IVRAFileOperationDetailedState now;
        operation.getDetailedState(now);
        percents.push_back(now.percentDone);
    });
    ASSERT_TRUE(operation.startMove(on("src/tree"), on("dst"), listener));
    ASSERT_TRUE(testsupport::waitFor([&] { return ends.load() == 1; }, 60000));
    ASSERT_GE(percents.size(), 2u);
    for (size_t i = 1; i < percents.size(); ++i) EXPECT_LE(percents[i - 1], percents[i]);
    EXPECT_LE(percents.back(), 100);
}

TEST(BackgroundFileOperationPercent, FractionToPercent) {
    struct Case {
        unsigned done, total;
        int percent;
    } cases[] = {{0, 0, 0},           {5, 0, 0},
                 {0, 10, 0},          {5, 10, 50},
                 {10, 10, 100},       {11, 10, 100},
                 {1, 3, 33},          {42949671u, 42949672u - 1, 100},
                 {42949670u, 42949671u, 99},  // below the limit: done * 100 / total
                 {21474836u, 42949672u, 50},  // from the limit on: done / (total / 100)
                 {4294967294u, 4294967295u, 100}, {2147483647u, 4294967295u, 50}, {2147483599u, 4294967295u, 49},
                 {4294967200u, 4294967295u, 100}, {100000000u, 4000000000u, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(c.percent, IVRABackgroundFileOperationImpl::fractionToPercent(c.done, c.total)) << c.done << " of " << c.total;
    // Kilobytes round up.
    EXPECT_EQ(0u, IVRABackgroundFileOperationImpl::toKb(0));
    EXPECT_EQ(1u, IVRABackgroundFileOperationImpl::toKb(1));
    EXPECT_EQ(1u, IVRABackgroundFileOperationImpl::toKb(1024));
    EXPECT_EQ(2u, IVRABackgroundFileOperationImpl::toKb(1025));
}

TEST(BackgroundFileOperationFacade, WithoutAnOperation) {
    IVRABackgroundFileOperation operation;
    EXPECT_EQ(0, operation.getState());
    EXPECT_FALSE(operation.cancel());
    IVRAFileOperationDetailedState state;
    state.state = 9;
    operation.getDetailedState(state);
    EXPECT_EQ(0, state.state);
    EXPECT_TRUE(state.sourcePath.isEmpty());
}

}  // namespace backfileoptest
