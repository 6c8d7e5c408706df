// The folder navigator on the porting layer's drives: the hard disk (fixed drive 0) and sticks
// plugged with quolt-usb holding a tree that the test's python peer makes (ffmpeg clips, PIL
// pictures, mutagen-tagged MP3s, subtitles and files the browser does not list); the order is the
// peer's python sort under the browser's rules. The DLNA paths run against a stand-in stack whose
// event thread answers the asynchronous browses.
#include "app/mediabrowser/AVMediaPlayer.h"
#include "app/mediabrowser/AudioFileInfo.h"
#include "app/mediabrowser/FileTypeSupportChecker.h"
#include "app/mediabrowser/MBFolderNavigator.h"
#include "ivra/IVRARemovableDeviceInterface.h"
#include "tests/app/mediabrowser/HardDiskTest.h"
#include "tests/app/mediabrowser/StandInDlnaStack.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/WaitFor.h"
#include "ui_framework_src/UIFramework.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

std::mutex s_lock;
std::condition_variable s_changed;
std::vector<int> s_connected;
std::vector<int> s_disconnected;

void detected(void*, ZAZ_RemovableDeviceStatus status, const char*, ZAZ_RemovableDeviceType, uint8_t drive, fs_type_t) {
    std::lock_guard<std::mutex> hold(s_lock);
    if (status == ZAZ_REMOVABLE_CONNECTED) s_connected.push_back(drive);
    if (status == ZAZ_REMOVABLE_DISCONNECTED) s_disconnected.push_back(drive);
    s_changed.notify_all();
}

class Navigator : public HardDiskTest {
protected:
    void SetUp() override {
        HardDiskTest::SetUp();
        makeFolder("/mnt/sda2/Music");
        {
            std::lock_guard<std::mutex> hold(s_lock);
            s_connected.clear();
            s_disconnected.clear();
        }
        ASSERT_TRUE(ZAZ_RemovableDeviceInit(nullptr, detected));
    }
    void TearDown() override {
        m_navigator.reset();
        m_player.reset();
        zaz_removable_stop();
        HardDiskTest::TearDown();
    }

    // Plugs sticks sdb, sdc, ... (the first with the peer's tree) and waits for their drives.
    void plugSticks(int count) {
        for (int i = 0; i < count; ++i) {
            std::string folder = "/stick" + std::to_string(i + 1);
            makeFolder(folder);
            if (i == 0) ASSERT_TRUE(runPythonPeer(std::string(QUOLT_MB_PEERS) + "/mb_tree.py", "make '" + path(folder) + "'"));
            std::string disk = std::string("sd") + char('b' + i);
            ASSERT_EQ(0, system(("quolt-usb plug " + disk + " '" + path(folder) + "'").c_str()));
            std::unique_lock<std::mutex> hold(s_lock);
            ASSERT_TRUE(s_changed.wait_for(hold, std::chrono::seconds(30), [&] { return int(s_connected.size()) > i; }));
            int drive = s_connected[size_t(i)];
            hold.unlock();
            m_drives.push_back(drive);
            ASSERT_TRUE(m_removable.add(static_cast<RemovableDeviceType>(0), REMOVABLE_DEVICE_READ_WRITE, disk.c_str(), unsigned(drive), static_cast<FileSystemFormatType>(0)));
        }
    }

    MBFolderNavigator& make(bool showHardDisk, AnyDlnaStack* dlna = nullptr) {
        m_player.reset(new AVMediaPlayer(m_framework));
        m_navigator.reset(new MBFolderNavigator(UString("Harddisk"), UString("USB Drive %d"), UString("../"), showHardDisk, -1, false,
                                                new FileTypeSupportChecker(*m_player), nullptr, 1, &m_removable, nullptr, dlna));
        m_navigator->navigateToRoot();
        return *m_navigator;
    }

    static std::vector<std::string> names(MBFolderNavigator& n) {
        std::vector<std::string> out;
        for (int i = 0; i < n.size(); ++i) out.push_back(n.getFileName(i).charArray());
        return out;
    }
    static std::vector<std::string> kindsAndNames(MBFolderNavigator& n) {
        std::vector<std::string> out;
        for (int i = 0; i < n.size(); ++i) out.push_back(std::to_string(int(n.getFileType(i))) + "\t" + n.getFileName(i).charArray());
        return out;
    }
    static int indexOf(MBFolderNavigator& n, const std::string& name) {
        for (int i = 0; i < n.size(); ++i)
            if (name == n.getFileName(i).charArray()) return i;
        return -1;
    }
    std::vector<std::string> expected(const std::string& folder) {
        std::vector<std::string> lines;
        std::string text = testsupport::commandOutput("/usr/bin/python3 '" + std::string(QUOLT_MB_PEERS) + "/mb_tree.py' expect '" + path(folder) + "'");
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) lines.push_back(text.substr(start, end - start));
        return lines;
    }

    UIFramework m_framework;
    IVRARemovableDeviceInterface m_removable;
    std::unique_ptr<AVMediaPlayer> m_player;
    std::unique_ptr<MBFolderNavigator> m_navigator;
    std::vector<int> m_drives;
};

}  // namespace

TEST_F(Navigator, TheRootViewListsTheHardDiskByItsFlagAndEverySticks) {
    MBFolderNavigator& empty = make(false);
    EXPECT_EQ(0, empty.size());
    EXPECT_TRUE(empty.isInRoot());
    EXPECT_FALSE(empty.hasNumberedFiles());

    plugSticks(3);
    MBFolderNavigator& n = make(true);
    ASSERT_EQ((std::vector<std::string>{"Harddisk", "USB Drive 1", "USB Drive 2", "USB Drive 3"}), names(n));
    EXPECT_EQ(MB_HARD_DISK, n.getFileType(0));
    EXPECT_STREQ("0,b:/", n.getFilePath(0).getRawPath());
    int first = m_removable.getFirstRemovableDriveNumber();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(MB_USB_DRIVE, n.getFileType(k + 1));
        EXPECT_EQ(IVRAFilePath(m_drives[size_t(k)], 'a'), n.getFilePath(k + 1));
        EXPECT_EQ(m_drives[size_t(k)] - first + 1, std::atoi(n.getFileName(k + 1).charArray() + 10));
    }
    EXPECT_FALSE(n.isDeviceRemoved());
    EXPECT_EQ((std::vector<std::string>{"USB Drive 1", "USB Drive 2", "USB Drive 3"}), names(make(false)));
}

TEST_F(Navigator, AStickFolderReadsInTheBrowsersOrderWithNumberedFiles) {
    plugSticks(1);
    MBFolderNavigator& n = make(true);
    ASSERT_TRUE(n.navigateIntoFolderLike(indexOf(n, "USB Drive 1")));
    EXPECT_TRUE(n.isInUsbDisk());
    EXPECT_FALSE(n.isInHardDisk());
    EXPECT_EQ(m_drives[0], n.getBrowsedDrive());
    EXPECT_STREQ("", n.getCurrentPathForDisplay().charArray());
    std::vector<std::string> want = expected("/stick1");
    ASSERT_GT(want.size(), 10u);
    EXPECT_EQ(want, kindsAndNames(n));
    // What the browser leaves out; the folder named like the recordings folder is a stick's own.
    std::vector<std::string> listed = names(n);
    for (const char* hidden : {"README", "notes.", "notes.txt", "clip.mpg"}) EXPECT_EQ(0, std::count(listed.begin(), listed.end(), hidden)) << hidden;
    EXPECT_EQ(1, std::count(listed.begin(), listed.end(), "DVR"));
    EXPECT_EQ(MB_PICTURE, n.getFileType(indexOf(n, "Photo.JPG")));
    EXPECT_EQ(MB_TRANSPORT_STREAM, n.getFileType(indexOf(n, "clip.ts")));
    EXPECT_EQ(MB_AUDIO, n.getFileType(indexOf(n, "Song.mp3")));
    EXPECT_FALSE(n.isFileOnLocalDisk(0));
    EXPECT_TRUE(n.isFileOnLocalDisk(1));

    // Files are numbered from 1 after the parent entry and the folders.
    int folders = n.getNumberOfFolders();
    EXPECT_EQ(7, folders);  // "../", A, B, DVR, Zeta folder, a, b
    EXPECT_TRUE(n.hasNumberedFiles());
    for (int i = 0; i < n.size(); ++i) EXPECT_EQ(i < folders ? 0 : i - folders + 1, n.getDirectoryListEntryFileNumber(i)) << i;
    static const struct {
        int number;
        int index;
    } numbers[] = {{1, 7}, {2, 8}, {0, -1}, {-3, -1}};
    for (const auto& c : numbers) EXPECT_EQ(c.index, n.fileNumberToIndex(c.number)) << c.number;
    int files = n.size() - folders;
    EXPECT_EQ(n.size() - 1, n.fileNumberToIndex(files));
    EXPECT_EQ(-1, n.fileNumberToIndex(files + 1));
}

TEST_F(Navigator, FoldersAreEnteredAndLeftLevelByLevelUpToTheRoot) {
    plugSticks(1);
    MBFolderNavigator& n = make(true);
    ASSERT_TRUE(n.navigateIntoFolderLike(indexOf(n, "USB Drive 1")));
    ASSERT_TRUE(n.navigateIntoFolderLike(indexOf(n, "a")));
    EXPECT_STREQ("/a", n.getCurrentPathForDisplay().charArray());
    EXPECT_EQ((std::vector<std::string>{"../", "inner.mp3"}), names(n));
    EXPECT_EQ(0, n.getDirectoryListEntryFileNumber(0));
    EXPECT_EQ(1, n.getDirectoryListEntryFileNumber(1));
    // The parent entry leads up; from the drive's top folder up is the root view.
    ASSERT_TRUE(n.navigateIntoFolderLike(0));
    EXPECT_STREQ("", n.getCurrentPathForDisplay().charArray());
    EXPECT_EQ(expected("/stick1").size(), size_t(n.size()));
    n.navigateToParentDirectory();
    EXPECT_TRUE(n.isInRoot());
    EXPECT_EQ(-1, n.getBrowsedDrive());
    // A display path given with a trailing "/" is kept without it.
    ASSERT_TRUE(n.setItemList(UString("/a/"), IVRAFilePath((std::string(IVRAFilePath(m_drives[0], 'a').getRawPath()) + "/a").c_str())));
    EXPECT_STREQ("/a", n.getCurrentPathForDisplay().charArray());
    EXPECT_FALSE(n.navigateIntoFolderLike(1));  // a file is not entered
}

TEST_F(Navigator, TheRecordingsFolderIsHiddenOnlyOnTheHardDisk) {
    plugSticks(1);
    MBFolderNavigator& n = make(true);
    ASSERT_TRUE(n.navigateIntoFolderLike(indexOf(n, "Harddisk")));
    EXPECT_TRUE(n.isInHardDisk());
    EXPECT_EQ((std::vector<std::string>{"../", "Music"}), names(n));
    ASSERT_TRUE(n.navigateIntoFolderLike(1));
    EXPECT_STREQ("/Music", n.getCurrentPathForDisplay().charArray());
    n.navigateToParentDirectory();
    EXPECT_STREQ("0,b:/", n.getCurrentOsDirectory().getRawPath());
    EXPECT_FALSE(n.isDeviceRemoved());
    n.navigateToParentDirectory();
    EXPECT_TRUE(n.isInRoot());
}

TEST_F(Navigator, AFailedListingKeepsTheCurrentFolderAndItsTags) {
    plugSticks(1);
    MBFolderNavigator& n = make(true);
    ASSERT_TRUE(n.navigateIntoFolderLike(indexOf(n, "USB Drive 1")));
    CountedPointerOfMBAnyFolderContents before;
    n.getCurrentFolderContents(before);
    CoreAudioFileInfo tags("Morning Title", "Some Artist", "First Album", "", 3);
    DirectoryListEntry record;
    record.name = "Song.mp3";
    record.kind = MEDIA_FILE_AUDIO;
    record.fileInfo = &tags;
    ASSERT_TRUE(n.setDirectoryListEntry(record));
    std::vector<std::string> listed = names(n);

    // A drive slot that holds no drive (as a stick pulled while its folder is opened) cannot be
    // listed.
    std::string gone = std::string(IVRAFilePath(m_drives[0] + 3, 'a').getRawPath()) + "/Music";
    EXPECT_FALSE(n.setItemList(UString("/Music"), IVRAFilePath(gone.c_str())));
    EXPECT_EQ(listed, names(n));
    EXPECT_STREQ("", n.getCurrentPathForDisplay().charArray());
    CountedPointerOfMBAnyFolderContents after;
    n.getCurrentFolderContents(after);
    EXPECT_EQ(before.get(), after.get());
    AudioFileInfo* kept = dynamic_cast<AudioFileInfo*>(n.getDirectoryListEntryByIndex(indexOf(n, "Song.mp3")).fileInfo);
    ASSERT_NE(nullptr, kept);
    EXPECT_STREQ("Morning Title", kept->title.charArray());
}

TEST_F(Navigator, UnpluggingTheBrowsedStickIsNoticed) {
    plugSticks(2);
    MBFolderNavigator& n = make(false);
    ASSERT_TRUE(n.navigateIntoFolderLike(indexOf(n, "USB Drive 2")));
    EXPECT_FALSE(n.isDeviceRemoved());
    ASSERT_EQ(0, system("quolt-usb unplug sdc"));
    {
        std::unique_lock<std::mutex> hold(s_lock);
        ASSERT_TRUE(s_changed.wait_for(hold, std::chrono::seconds(30), [] { return !s_disconnected.empty(); }));
    }
    ASSERT_TRUE(m_removable.remove("sdc"));
    EXPECT_TRUE(n.isDeviceRemoved());
    n.navigateToRoot();
    EXPECT_EQ((std::vector<std::string>{"USB Drive 1"}), names(n));
}

namespace {

class DlnaNavigator : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace standindlna;
        music = object("Music", CONTAINER, &stack);
        Object* m = static_cast<Object*>(music.get());
        for (const IVRADlnaMediaObjectPtr& o : {object("b song", AUDIO), object("A song", AUDIO), object("cover", IMAGE), object("clip", VIDEO),
                                                 object("playlist", OTHER), object("Rock", CONTAINER, &stack)})
            m->children.push_back(o);
        Server* first = new Server("Zed server");
        first->root.push_back(object("Photos", CONTAINER, &stack));
        first->root.push_back(music);
        zed = stack.addServer(first);
        alpha = stack.addServer(new Server("Alpha server"));
        checker = new FileTypeSupportChecker(player);
        navigator.reset(new MBFolderNavigator(UString("Harddisk"), UString("USB Drive %d"), UString("../"), false, -1, false, checker, nullptr, 1,
                                              nullptr, nullptr, &stack));
        navigator->navigateToRoot();
    }
    std::vector<std::string> kindsAndNames() {
        std::vector<std::string> out;
        for (int i = 0; i < navigator->size(); ++i)
            out.push_back(std::to_string(int(navigator->getFileType(i))) + "\t" + navigator->getFileName(i).charArray());
        return out;
    }
    // Waits until the stand-in's event thread has answered the pending browse.
    bool answered(const IVRADlnaAsyncBrowsePtr& request) {
        return testsupport::waitFor([&] { return static_cast<standindlna::Browse*>(request.get())->done(); });
    }

    standindlna::Stack stack;
    UIFramework framework;
    AVMediaPlayer player{framework};
    FileTypeSupportChecker* checker = nullptr;
    IVRADlnaMediaObjectPtr music;
    IVRADlnaDevicePtr zed, alpha;
    std::unique_ptr<MBFolderNavigator> navigator;
};

}  // namespace

TEST_F(DlnaNavigator, ServersAreListedByNameAndARemovedOneGoes) {
    EXPECT_EQ((std::vector<std::string>{"3\tAlpha server", "3\tZed server"}), kindsAndNames());
    EXPECT_TRUE(navigator->isAsyncNavigable(0));
    EXPECT_FALSE(navigator->isDeviceRemoved());
    stack.removeServer(alpha);
    navigator->navigateToRoot();
    EXPECT_EQ((std::vector<std::string>{"3\tZed server"}), kindsAndNames());
}

TEST_F(DlnaNavigator, AsynchronousBrowsesEnterFoldersOnlyForThePendingRequest) {
    ASSERT_TRUE(navigator->navigateIntoFolderLikeAsync(1));  // Zed server
    IVRADlnaAsyncBrowsePtr request = stack.lastRequest();
    ASSERT_TRUE(answered(request));
    // Until the browse message comes the folder stays; a foreign request changes nothing.
    EXPECT_TRUE(navigator->isInRoot());
    IVRADlnaAsyncBrowsePtr foreign(new standindlna::Browse);
    bool error = true;
    EXPECT_FALSE(navigator->asyncBrowseComplete(foreign, &error));
    EXPECT_TRUE(navigator->asyncBrowseComplete(request, &error));
    EXPECT_FALSE(error);
    EXPECT_TRUE(navigator->isInDlna());
    EXPECT_EQ((std::vector<std::string>{"0\t../", "4\tMusic", "4\tPhotos"}), kindsAndNames());
    // Nothing is pending any more.
    EXPECT_FALSE(navigator->asyncBrowseComplete(request, &error));

    // A browse that fails leaves the listing and reports the error.
    static_cast<standindlna::Object*>(music.get())->failBrowse = true;
    ASSERT_TRUE(navigator->navigateIntoFolderLikeAsync(1));  // Music
    request = stack.lastRequest();
    ASSERT_TRUE(answered(request));
    error = false;
    EXPECT_TRUE(navigator->asyncBrowseComplete(request, &error));
    EXPECT_TRUE(error);
    EXPECT_STREQ("Zed server", navigator->getCurrentPathForDisplay().charArray());

    // A server that goes while its browse is pending is told; cancelling forgets the browse.
    static_cast<standindlna::Object*>(music.get())->failBrowse = false;
    ASSERT_TRUE(navigator->navigateIntoFolderLikeAsync(1));
    request = stack.lastRequest();
    EXPECT_FALSE(navigator->isAsyncNavigationDeviceRemoved());
    stack.removeServer(zed);
    EXPECT_TRUE(navigator->isAsyncNavigationDeviceRemoved());
    EXPECT_TRUE(navigator->isDeviceRemoved());
    navigator->cancelAsyncNavigation();
    EXPECT_TRUE(static_cast<standindlna::Browse*>(request.get())->m_cancelled);
    EXPECT_FALSE(navigator->isAsyncNavigationDeviceRemoved());
    EXPECT_TRUE(answered(request));
    EXPECT_FALSE(navigator->asyncBrowseComplete(request, &error));
}

TEST_F(DlnaNavigator, SynchronousPathsListKindsAndGoUpLevelByLevel) {
    ASSERT_TRUE(navigator->navigateIntoFolderLike(1));
    EXPECT_TRUE(navigator->isInDlna());
    EXPECT_STREQ("Zed server", navigator->getCurrentPathForDisplay().charArray());
    EXPECT_EQ((std::vector<std::string>{"0\t../", "4\tMusic", "4\tPhotos"}), kindsAndNames());
    EXPECT_FALSE(navigator->isAsyncNavigable(0));  // at the server's root "../" is the root view
    ASSERT_TRUE(navigator->navigateIntoFolderLike(1));
    EXPECT_STREQ("Zed server/Music", navigator->getCurrentPathForDisplay().charArray());
    EXPECT_EQ((std::vector<std::string>{"0\t../", "4\tRock", "5\tcover", "6\tA song", "6\tb song", "7\tclip", "10\tplaylist"}), kindsAndNames());
    EXPECT_TRUE(navigator->isAsyncNavigable(0));
    EXPECT_TRUE(navigator->isAsyncNavigable(1));
    EXPECT_FALSE(navigator->isFileOnLocalDisk(3));
    EXPECT_EQ(zed, navigator->getDlnaDevice(3));
    // Up one level at a time, then the root view.
    navigator->navigateToParentDirectory();
    EXPECT_STREQ("Zed server", navigator->getCurrentPathForDisplay().charArray());
    navigator->navigateToParentDirectory();
    EXPECT_TRUE(navigator->isInRoot());
    // A server gone from the network cannot be browsed: the view stays the root view.
    stack.removeServer(zed);
    EXPECT_FALSE(navigator->navigateIntoFolderLike(1));
    EXPECT_TRUE(navigator->isInRoot());
}
